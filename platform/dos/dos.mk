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
CXXFLAGS := $(call dos_flags,$(DOS)/cxxflags.txt) -Wall -Wextra -Werror
# Every object is built again when the flags or this file change, so that no build folder keeps
# objects of other flags.
dos_build_files := $(DOS)/cxxflags.txt $(DOS)/dos.mk
# The product must fit in 16 KiB; the test builds carry the trace on top.
LDFLAGS := $(call dos_flags,$(DOS)/ldflags.txt) -T $(DOS)/com.ld --defsym=dosHeapMinimum=0

# The layers as layers.txt describes them, those of the DOS build: each layer's sources are its
# folder's *.cpp (and *.S), compiled seeing the headers of its folder (and of its internal/
# folder) and of the layers below.
LAYERS_FILE := $(ROOT)/layers.txt
comma := ,
layer_line = $(shell sed -n 's/^$(1)[[:space:]]\+//p' $(LAYERS_FILE))
layer_folder = $(ROOT)/$(word 1,$(call layer_line,$(1)))
layer_below = $(wordlist 3,99,$(call layer_line,$(1)))
layer_includes = $(call layer_folder,$(1)) $(wildcard $(call layer_folder,$(1))/internal) \
	$(foreach b,$(call layer_below,$(1)),$(call layer_includes,$(b)))
layer_flags = $(addprefix -I,$(call layer_includes,$(1)))
layer_sources = $(wildcard $(call layer_folder,$(1))/*.cpp $(call layer_folder,$(1))/*.S)
layer_builds = $(subst $(comma), ,$(word 2,$(call layer_line,$(1))))
dos_layers := $(foreach l,$(shell sed -n 's/^\([a-z]\+\)[[:space:]].*/\1/p' $(LAYERS_FILE)),\
	$(if $(filter dos,$(call layer_builds,$(l))),$(l)))

# The toolkit and the console (the kit's library holds them), and the intro; the DOS machine
# (its programs' mains and the trace apart), and the kit's own part: a program's start and the
# runtime routines that C++ classes refer to.
toolkit_sources := $(foreach l,toolkit machine console,$(call layer_sources,$(l)))
shared_sources := $(call layer_sources,intro) $(toolkit_sources)
machine_sources := $(filter-out %_main.cpp %/dos_trace.cpp,$(call layer_sources,dos))
kit_sources := $(call layer_sources,doskit)
# A program's main sees its program's layers and the DOS machine's with the kit's.
DOS_INCLUDES := $(call layer_flags,dos)
DOS_MAIN_INCLUDES := $(call layer_flags,intro) $(call layer_flags,doskit)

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
$(foreach l,$(dos_layers),$(foreach s,$(filter-out %_main.cpp %/dos_trace.cpp,\
	$(call layer_sources,$(l))),$(eval $(call compile_rule,$(s),$(call layer_flags,$(l))))))
$(foreach s,$(ROOT)/tools/dos/daxointr_main.cpp $(ROOT)/tests/dos/toolkit_probe_main.cpp,\
	$(eval $(call compile_rule,$(s),$(DOS_MAIN_INCLUDES))))
# The screen dump of the DOS runner, a program of its own in plain 8086 code (no layer's).
$(eval $(call compile_rule,$(DOS)/runner/screen_dump.S))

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
$(eval $(call program_rule,DAXOINTR,$(call object,$(ROOT)/tools/dos/daxointr_main.cpp) $(OUT)/obj/trace_off.o,16384))
$(eval $(call program_rule,DAXOTEST,$(call object,$(ROOT)/tools/dos/daxointr_main.cpp) $(OUT)/obj/trace_on.o,24576))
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
$(KIT)/SCRDUMP.COM: $(call object,$(DOS)/runner/screen_dump.S) $(DOS)/com.ld $(DOS)/link-com.sh
	mkdir -p $(KIT)
	LD=$(LD) OBJCOPY=$(OBJCOPY) bash $(DOS)/link-com.sh $@ 1024 0 $<

# The flags, for the test of the gates themselves (tests/dos/gates_test.sh) and of the layers
# (tests/layer_includes_test.py): those of LAYER's sources (the intro's unless named), and the
# DOS build's layers.
LAYER ?= intro
.PHONY: print-cxxflags print-ldflags print-layers
print-cxxflags:
	@echo '$(CXXFLAGS) $(call layer_flags,$(LAYER))'
print-layers:
	@echo '$(dos_layers)'
print-ldflags:
	@echo '$(LDFLAGS)'

-include $(wildcard $(OUT)/obj/*.d)
