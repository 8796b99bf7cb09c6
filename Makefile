# The two commands for a fresh machine: `make run` and `make test`.

# Run as root in a work tree that belongs to another user, make runs itself again and hands what
# it made in the tree (the build folders, a configuration file) to the tree's owner at the end,
# however it ends, so that the owner's own runs can go on using them.
# (The mark names the tree: a make in another tree, under this one, looks at its own owner.)
ifneq ($(DAXO_FOR_OWNER),$(CURDIR))
tree_owner := $(shell [ "$$(id -u)" = 0 ] && stat -c '%u:%g' . | grep -v '^0:')
endif
ifneq ($(tree_owner),)
goals := $(or $(MAKECMDGOALS),all)
.PHONY: $(goals)
$(firstword $(goals)):
	@bash scripts/for-tree-owner.sh $(tree_owner) $(MAKE) --no-print-directory DAXO_FOR_OWNER=$(CURDIR) $(MAKECMDGOALS)
$(wordlist 2,$(words $(goals)),$(goals)):
	@:
else

BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
BENCH_BUILD := build-bench
# Looked up when a recipe runs (after the packages are installed), and used only for a new build
# folder: CMake keeps the generator a folder was made with.
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
cmake_configure = if [ -f $(1)/CMakeCache.txt ]; then cmake -S . -B $(1) $(2) >/dev/null; \
	else cmake -S . -B $(1) -G "$(GENERATOR)" $(2) >/dev/null; fi
JOBS := $(shell nproc)

.PHONY: all deps deps-run deps-package deps-web configure configure-run programs build run install \
	uninstall package test test-native test-sanitize fuzz demo bench clean

PREFIX ?= /usr/local
PROGRAMS := daxointr pcsim screendemo
QUIETLY := bash scripts/quietly.sh

# Plain `make`: the programs alone, as `make run` builds them.
all: programs

# Debian packages: only what running needs, what the Debian package needs, or everything
# (testing, fuzzing, benchmarks, the 16-bit toolchain).
deps-run:
	@bash scripts/ensure-deps.sh run
deps-package:
	@bash scripts/ensure-deps.sh package
deps:
	@bash scripts/ensure-deps.sh test
deps-web:
	@bash scripts/ensure-deps.sh web

# The programs alone; a build folder that the tests configured before keeps its tests.
configure-run: deps-run
	@if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) >/dev/null; \
	else $(call cmake_configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAXO_TESTS=OFF); fi

programs: configure-run
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: programs
	@./$(BUILD)/tools/daxointr

demo: programs
	@./$(BUILD)/tools/screendemo

# The programs with their manual pages and the toolkit package, under PREFIX; `make uninstall`
# removes the files that the last `make install` put there, and the project's folders it left empty.
install: programs
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@bash scripts/uninstall.sh $(BUILD)/install_manifest.txt

# The Debian packages (debian/), in $(BUILD)/packages/.
package: deps-package
	@bash scripts/build-packages.sh $(BUILD)/packages
	@ls $(BUILD)/packages/*.deb

configure: deps
	@$(call cmake_configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAXO_TESTS=ON)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Both test builds print a line per suite, and the totals at the end; a failing build or test
# shows its whole output.
test-native: configure
	@$(QUIETLY) $(BUILD)/build.log cmake --build $(BUILD) -j $(JOBS)
	@python3 scripts/run_tests.py $(BUILD) native --jobs $(JOBS)

test-sanitize: deps
	@$(call cmake_configure,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=Debug -DDAXO_SANITIZE=ON)
	@$(QUIETLY) $(SANITIZE_BUILD)/build.log cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@python3 scripts/run_tests.py $(SANITIZE_BUILD) sanitize --jobs $(JOBS)

# The work tree is left as the tests found it: a file that a test run adds or changes fails it.
test:
	@mkdir -p $(BUILD) && bash scripts/tree-state.sh >$(TREE_STATE_BEFORE)
	@$(MAKE) --no-print-directory test-native test-sanitize test-web
	@python3 scripts/run_tests.py --totals $(BUILD) $(SANITIZE_BUILD) $(WEB_BUILD)
	@bash scripts/tree-state.sh | diff --label "before make test" --label "after make test" \
		-u $(TREE_STATE_BEFORE) - || { echo "make test changed the work tree" >&2; exit 1; }
TREE_STATE_BEFORE = $(BUILD)/tree-state-before-test.txt

# The web pages in build-web/ (daxointr.html, screendemo.html and their files), built with
# Debian's emscripten, which finds its JavaScript modules under /usr/share/nodejs.
WEB_BUILD := build-web
WEB_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}
.PHONY: web test-web
web: deps-web
	@$(WEB_ENV) $(QUIETLY) $(WEB_BUILD)/configure.log emcmake cmake -S . -B $(WEB_BUILD) \
		-G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DDAXO_PCSIM=$(CURDIR)/$(BUILD)/tools/pcsim
	@$(WEB_ENV) $(QUIETLY) $(WEB_BUILD)/build.log cmake --build $(WEB_BUILD) -j $(JOBS)

# The pages in headless chromium, compared with pcsim's screens; the guide's page from the
# package installed out of the native build.
test-web: web configure
	@$(QUIETLY) $(BUILD)/build.log cmake --build $(BUILD) -j $(JOBS)
	@python3 scripts/run_tests.py $(WEB_BUILD) web --jobs $(JOBS)

# Each fuzz target runs for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DDAXO_FUZZ=ON -DDAXO_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
		name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		echo "== $$name ($(FUZZ_SECONDS) s)"; \
		if ! $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_BUILD)/corpus/$$name \
				>$(FUZZ_BUILD)/$$name.log 2>&1; then \
			tail -n 40 $(FUZZ_BUILD)/$$name.log; exit 1; \
		fi; \
		grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' $(FUZZ_BUILD)/$$name.log; \
	done

# A Release build of its own (at most 4 build jobs) and the intro built as the Debian package
# builds it (DAXO_STATIC_RUNTIME=OFF, dpkg-buildflags), then every benchmark and one table (also
# written as Markdown to build-bench/performance-table.md), the C++ face against the routines
# alone (bench/layer_cost.py), and the web pages' sizes and times.
# Fails when a target is missed (after the web pages' figures too); BENCH_REPORT_ONLY=1 only
# reports.
# -O2: gcc's -O3 raises a false maybe-uninitialized warning that warnings-as-errors turns into a
# failure.
BENCH_RUNS ?= 15
BENCH_LONG_RUNS ?= 7
BENCH_PACKAGE_BUILD := build-bench-package
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
		"-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DDAXO_BENCH=ON -DDAXO_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j 4 >/dev/null
	@# The intro as debian/rules builds it: its hardening flags and options.
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(BENCH_PACKAGE_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=None \
		"-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" \
		-DDAXO_STATIC_RUNTIME=OFF -DDAXO_STATIC_CXX_RUNTIME=ON -DDAXO_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_PACKAGE_BUILD) -j 4 --target daxointr >/dev/null
	@BENCH_MINIMAL_LINE=$(BENCH_BUILD)/bench/bench_minimal_line BENCH_DAXOBENCH=$(BENCH_BUILD)/bench/daxobench \
		$(BENCH_BUILD)/bench/bench_harness_test \
		>$(BENCH_BUILD)/harness-test.log 2>&1 || { cat $(BENCH_BUILD)/harness-test.log; exit 1; }
	@status=0; python3 bench/make_table.py $(BENCH_BUILD) --package-build $(BENCH_PACKAGE_BUILD) \
		--runs $(BENCH_RUNS) --long-runs $(BENCH_LONG_RUNS) \
		--markdown $(BENCH_BUILD)/performance-table.md || status=$$?; \
	python3 bench/layer_cost.py $(BENCH_BUILD) --markdown $(BENCH_BUILD)/performance-table.md || \
		status=$$?; \
	$(MAKE) -s web && \
	python3 bench/web_pages.py $(WEB_BUILD) $(BENCH_BUILD)/tools/pcsim --markdown $(BENCH_BUILD)/performance-table.md && \
	exit $$status

# The intro for DOS: build-dos/DAXOINTR.COM (and the test programs DAXOTEST.COM, TOOLTEST.COM);
# the toolkit demo, built with the DOS kit: build/tools/SCRDEMO.COM.
.PHONY: dos
dos: deps configure-run
	@$(MAKE) -s -f platform/dos/dos.mk ROOT=. OUT=build-dos -j $(JOBS)
	@cmake --build $(BUILD) -j $(JOBS) --target SCRDEMO


# The README's pictures (docs/pictures/*.png), drawn again by pcsim, and the widgets' pictures
# (docs/pictures/widgets/) as the demo shows them.
.PHONY: pictures
pictures: build
	@bash scripts/make-pictures.sh $(BUILD)/tools/pcsim docs/pictures
	@mkdir -p docs/pictures/widgets && $(BUILD)/tools/widgetpictures docs/pictures/widgets

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(BENCH_PACKAGE_BUILD) \
		$(WEB_BUILD) build-dos

endif
