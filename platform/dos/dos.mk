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
# Size and calling convention. -mregparm=3 passes the first three arguments of every call in
# EAX, EDX and ECX (also the compiler's own calls of memcpy and the like): the assembly routines
# take them so, and any assembly that calls or is called by compiled code must too. The rest
# only make the code smaller: no frame pointer, data aligned as the ABI asks rather than to 32
# bytes, and two optimisations that cost more bytes than they save here.
DOS_SIZE_FLAGS := -Oz -mregparm=3 -fomit-frame-pointer -malign-data=abi \
	-fno-inline-functions-called-once -fno-expensive-optimizations
CXXFLAGS := -std=c++20 -m16 -march=i386 $(DOS_SIZE_FLAGS) -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
	-fno-pie -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector \
	-ffunction-sections -fdata-sections -mpreferred-stack-boundary=2 -fno-jump-tables -Wall -Wextra -Werror -nostdinc++ \
	-I$(ROOT)/platform -I$(ROOT)/platform/console -I$(ROOT)/screentools -I$(ROOT)/intro
# Shared code sees no DOS header: only the machine's own sources and the programs' mains do.
DOS_INCLUDES := -I$(DOS)
# The product must fit in 16 KiB; the test builds carry the trace on top.
LDFLAGS := -m elf_i386 -nostdlib -T $(DOS)/com.ld --gc-sections --no-undefined \
	--orphan-handling=error --no-warn-rwx-segments

shared_sources := $(wildcard $(ROOT)/intro/*.cpp $(ROOT)/screentools/*.cpp $(ROOT)/platform/*.cpp \
	$(ROOT)/platform/console/*.cpp)
machine_sources := $(filter-out %_main.cpp %/dos_trace.cpp,$(wildcard $(DOS)/*.cpp)) \
	$(wildcard $(DOS)/*.S)

object = $(OUT)/obj/$(subst /,_,$(patsubst $(ROOT)/%,%,$(basename $(1)))).o
shared_objects := $(foreach s,$(shared_sources) $(machine_sources),$(call object,$(s)))

# A program that fails its gates is removed, so that the next make does not take it as built.
.DELETE_ON_ERROR:

.PHONY: all
all: $(OUT)/DAXOINTR.COM $(OUT)/DAXOTEST.COM $(OUT)/TOOLTEST.COM

define compile_rule
$(call object,$(1)): $(1) | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(2) -MMD -MP -c $$< -o $$@
endef
$(foreach s,$(shared_sources),$(eval $(call compile_rule,$(s))))
$(foreach s,$(machine_sources) $(DOS)/daxointr_main.cpp \
	$(ROOT)/tests/dos/toolkit_probe_main.cpp,$(eval $(call compile_rule,$(s),$(DOS_INCLUDES))))

$(OUT)/obj/trace_off.o: $(DOS)/dos_trace.cpp | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(DOS_INCLUDES) -MMD -MP -c $< -o $@
$(OUT)/obj/trace_on.o: $(DOS)/dos_trace.cpp | $(OUT)/obj
	$(CXX) $(CXXFLAGS) $(DOS_INCLUDES) -DDAXO_DOS_TRACE -MMD -MP -c $< -o $@

$(OUT)/obj:
	mkdir -p $@

# Each program: an ELF image at 100h (kept for the checks of check-com.sh), then its bytes.
define program_rule
$(OUT)/$(1).elf: $(shared_objects) $(2) $(DOS)/com.ld
	$(LD) $(LDFLAGS) --defsym=dosSizeLimit=$(3) -Map $(OUT)/$(1).map -o $$@ $(shared_objects) $(2)
$(OUT)/$(1).COM: $(OUT)/$(1).elf $(DOS)/check-com.sh
	$(OBJCOPY) -O binary $$< $$@
	bash $(DOS)/check-com.sh $$< $$@ $(3)
endef
$(eval $(call program_rule,DAXOINTR,$(call object,$(DOS)/daxointr_main.cpp) $(OUT)/obj/trace_off.o,16384))
$(eval $(call program_rule,DAXOTEST,$(call object,$(DOS)/daxointr_main.cpp) $(OUT)/obj/trace_on.o,24576))
$(eval $(call program_rule,TOOLTEST,$(call object,$(ROOT)/tests/dos/toolkit_probe_main.cpp) $(OUT)/obj/trace_on.o,24576))

# The flags, for the test of the gates themselves (tests/dos/gates_test.sh).
.PHONY: print-cxxflags print-ldflags
print-cxxflags:
	@echo '$(CXXFLAGS)'
print-ldflags:
	@echo '$(LDFLAGS)'

-include $(wildcard $(OUT)/obj/*.d)
