# The screentools DOS kit for make (docs/dos-programs.md). Include this file from the kit's folder,
# then name each program:
#   include /usr/lib/screentools/dos/screentools-dos.mk
#   $(eval $(call screentools_dos_program,HELLO,hello.cpp))
# builds HELLO.COM (beside HELLO.elf and HELLO.map, the objects in HELLO.dos/) in the current
# folder with the kit's flags and gates. Set before the call, if at all:
#   SCREENTOOLS_DOS_CXXFLAGS    your own compiler options (warnings, -I, -D), after the kit's;
#                               those that would change the kit's mode and calling convention
#                               (-m32, -march=, -mregparm= and the like) are refused
#   SCREENTOOLS_DOS_SIZE_LIMIT  the largest .COM allowed, 57088 bytes at most (the default)
#   SCREENTOOLS_DOS_MIN_HEAP    the heap the program needs at the least, 0 by default
#   SCREENTOOLS_DOS_TRACE       1 for a test build with the trace (page dumps on drive C:)
SCREENTOOLS_DOS_KIT := $(patsubst %/,%,$(dir $(lastword $(MAKEFILE_LIST))))
SCREENTOOLS_DOS_CXX ?= g++
SCREENTOOLS_DOS_LD ?= ld
SCREENTOOLS_DOS_OBJCOPY ?= objcopy
SCREENTOOLS_DOS_SIZE_LIMIT ?= 57088
SCREENTOOLS_DOS_MIN_HEAP ?= 0
screentools_dos_flags := $(shell sed -e 's/\#.*//' $(SCREENTOOLS_DOS_KIT)/cxxflags.txt \
	$(SCREENTOOLS_DOS_KIT)/program-cxxflags.txt) -DSCREENTOOLS_DOS=1
screentools_dos_object = $(1).dos/$(subst /,_,$(basename $(2))).o

# The program's own options are checked when it is named, so that no object of other options
# is taken for it.
screentools_dos_check_options = $(strip $(shell bash $(SCREENTOOLS_DOS_KIT)/check-options.sh \
	$(SCREENTOOLS_DOS_KIT)/cxxflags.txt $(1).COM $(SCREENTOOLS_DOS_CXXFLAGS) 2>&1))

# screentools_dos_program NAME, SOURCES
define screentools_dos_program
$(if $(call screentools_dos_check_options,$(1)),$(error $(call screentools_dos_check_options,$(1))))
$(foreach s,$(2),$(eval $(call screentools_dos_compile,$(1),$(s))))
$(1).COM: $(SCREENTOOLS_DOS_KIT)/start.o $(foreach s,$(2),$(call screentools_dos_object,$(1),$(s))) \
		$(if $(filter 1,$(SCREENTOOLS_DOS_TRACE)),$(SCREENTOOLS_DOS_KIT)/trace.o) \
		$(SCREENTOOLS_DOS_KIT)/libscreentools-dos.a
	LD=$(SCREENTOOLS_DOS_LD) OBJCOPY=$(SCREENTOOLS_DOS_OBJCOPY) bash \
		$(SCREENTOOLS_DOS_KIT)/link-com.sh $$@ $(SCREENTOOLS_DOS_SIZE_LIMIT) \
		$(SCREENTOOLS_DOS_MIN_HEAP) $$^
-include $(foreach s,$(2),$(call screentools_dos_object,$(1),$(s)).d)
endef

define screentools_dos_compile
$(call screentools_dos_object,$(1),$(2)): $(2) $(SCREENTOOLS_DOS_KIT)/cxxflags.txt \
		$(SCREENTOOLS_DOS_KIT)/program-cxxflags.txt
	@mkdir -p $$(dir $$@)
	$(SCREENTOOLS_DOS_CXX) $(screentools_dos_flags) -I$(SCREENTOOLS_DOS_KIT)/include \
		$(SCREENTOOLS_DOS_CXXFLAGS) -MMD -MP -c $$< -o $$@
endef
