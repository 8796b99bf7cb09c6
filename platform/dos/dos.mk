# The DOS build: DAXOINTR.COM, and for the tests DAXOTEST.COM (the intro with the trace of
# dos_trace.cpp) and TOOLTEST.COM (a toolkit probe with the same trace). Freestanding 16-bit
# code from the machine's own g++, linked by ld with com.ld; no libgcc, no C++ runtime.
# Use: make -f platform/dos/dos.mk ROOT=<source root> OUT=<build directory>
ROOT ?= .
OUT ?= build-dos
DOS := $(ROOT)/platform/dos

CXX := g++
LD := ld
OBJCOPY := objcopy
# The flags of every DOS program are listed once, in cxxflags.txt and ldflags.txt (one a line,
# "#" comments): this build, scripts/check-freestanding.sh and the installed kit read them there.
dos_flags = $(shell sed -e 's/\#.*//' $(1))
CXXFLAGS := $(call dos_flags,$(DOS)/cxxflags.txt) -Wall -Wextra -Werror \
	-I$(ROOT)/platform -I$(ROOT)/platform/console -I$(ROOT)/screentools -I$(ROOT)/intro
# Every object is built again when the flags or this file change, so that no build folder keeps
# objects of other flags.
dos_build_files := $(DOS)/cxxflags.txt $(DOS)/dos.mk
# Shared code sees no DOS header: only the machine's own sources and the programs' mains do.
DOS_INCLUDES := -I$(DOS)
# The product must fit in 16 KiB; the test builds carry the trace on top.
LDFLAGS := $(call dos_flags,$(DOS)/ldflags.txt) -T $(DOS)/com.ld --defsym=dosHeapMinimum=0

# The toolkit and the console (the kit's library holds them), and the intro.
toolkit_sources := $(wildcard $(ROOT)/screentools/*.cpp $(ROOT)/platform/*.cpp \
	$(ROOT)/platform/console/*.cpp)
shared_sources := $(wildcard $(ROOT)/intro/*.cpp) $(toolkit_sources)
machine_sources := $(filter-out %_main.cpp %/dos_trace.cpp,$(wildcard $(DOS)/*.cpp)) \
	$(wildcard $(DOS)/*.S)
# The kit's own part: a program's start and the runtime routines that C++ classes refer to.
kit_sources := $(wildcard $(DOS)/kit/*.cpp)

object = $(OUT)/obj/$(subst /,_,$(patsubst $(ROOT)/%,%,$(basename $(1)))).o
shared_objects := $(foreach s,$(shared_sources) $(machine_sources),$(call object,$(s)))

# A program that fails its gates is removed, so that the next make does not take it as built.
.DELETE_ON_ERROR:

.PHONY: all
all: $(OUT)/DAXOINTR.COM $(OUT)/DAXOTEST.COM $(OUT)/TOOLTEST.COM

define compile_rule
$(call object,$(1)): $(1) $(dos_build_files) | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(2) -MMD -MP -c $$< -o $$@
endef
$(foreach s,$(shared_sources),$(eval $(call compile_rule,$(s))))
$(foreach s,$(machine_sources) $(DOS)/daxointr_main.cpp $(ROOT)/tests/dos/toolkit_probe_main.cpp \
	$(kit_sources) $(DOS)/kit/screen_dump.S,$(eval $(call compile_rule,$(s),$(DOS_INCLUDES))))

$(OUT)/obj/trace_off.o: $(DOS)/dos_trace.cpp $(dos_build_files) | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(DOS_INCLUDES) -MMD -MP -c $< -o $@
$(OUT)/obj/trace_on.o: $(DOS)/dos_trace.cpp $(dos_build_files) | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(DOS_INCLUDES) -DDAXO_DOS_TRACE -MMD -MP -c $< -o $@

$(OUT)/obj:
	mkdir -p $@

# Each program: an ELF image at 100h (kept for the checks of check-com.sh), then its bytes, by
# link-com.sh with its gates, as the kit links anyone's program.
define program_rule
$(OUT)/$(1).COM: $(shared_objects) $(2) $(DOS)/com.ld $(DOS)/ldflags.txt $(DOS)/link-com.sh \
		$(DOS)/check-com.sh
	LD=$(LD) OBJCOPY=$(OBJCOPY) bash $(DOS)/link-com.sh $$@ $(3) 0 $(shared_objects) $(2)
endef
$(eval $(call program_rule,DAXOINTR,$(call object,$(DOS)/daxointr_main.cpp) $(OUT)/obj/trace_off.o,16384))
$(eval $(call program_rule,DAXOTEST,$(call object,$(DOS)/daxointr_main.cpp) $(OUT)/obj/trace_on.o,24576))
$(eval $(call program_rule,TOOLTEST,$(call object,$(ROOT)/tests/dos/toolkit_probe_main.cpp) $(OUT)/obj/trace_on.o,24576))

# The kit's compiled part, for anyone's program (installed with the library): the toolkit, the
# console and the DOS machine as one library with the kit's own part (kit/: the start of a program
# that has a main of its own, the runtime routines of C++ classes), the start-up object, which
# goes first, and the trace for test builds, which goes before the library (whose dosTrace does
# nothing).
KIT ?= $(OUT)/kit
kit_objects := $(filter-out $(call object,$(DOS)/startup.S),\
	$(foreach s,$(toolkit_sources) $(machine_sources) $(kit_sources),$(call object,$(s)))) \
	$(OUT)/obj/trace_off.o
.PHONY: kit
kit: $(KIT)/libscreentools-dos.a $(KIT)/start.o $(KIT)/trace.o $(KIT)/SCRDUMP.COM
$(KIT)/libscreentools-dos.a: $(kit_objects)
	mkdir -p $(KIT)
	rm -f $@
	ar rcs $@ $^
$(KIT)/start.o: $(call object,$(DOS)/startup.S)
	mkdir -p $(KIT)
	cp $< $@
$(KIT)/trace.o: $(OUT)/obj/trace_on.o
	mkdir -p $(KIT)
	cp $< $@
# The screen dump that screentools-dos-run runs after a program.
$(KIT)/SCRDUMP.COM: $(call object,$(DOS)/kit/screen_dump.S) $(DOS)/com.ld $(DOS)/link-com.sh
	mkdir -p $(KIT)
	LD=$(LD) OBJCOPY=$(OBJCOPY) bash $(DOS)/link-com.sh $@ 1024 0 $<

# The flags, for the test of the gates themselves (tests/dos/gates_test.sh).
.PHONY: print-cxxflags print-ldflags
print-cxxflags:
	@echo '$(CXXFLAGS)'
print-ldflags:
	@echo '$(LDFLAGS)'

-include $(wildcard $(OUT)/obj/*.d)
