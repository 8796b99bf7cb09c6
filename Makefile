# The two commands for a fresh machine: `make run` and `make test`.
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
BENCH_BUILD := build-bench
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS := $(shell nproc)

.PHONY: all deps configure build run test test-native test-sanitize fuzz demo bench clean

all: build

deps:
	@bash scripts/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/tools/daxointr

test-native: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DDAXO_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-native test-sanitize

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

# A Release build of its own (at most 4 build jobs), then every benchmark and one table (also
# written as Markdown to build-bench/performance-table.md).
# -O2: gcc's -O3 raises a false maybe-uninitialized warning that -Werror turns into a failure.
BENCH_RUNS ?= 15
BENCH_LONG_RUNS ?= 7
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
		"-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DDAXO_BENCH=ON -DDAXO_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j 4 >/dev/null
	@BENCH_MINIMAL_LINE=$(BENCH_BUILD)/bench/bench_minimal_line BENCH_DAXOBENCH=$(BENCH_BUILD)/bench/daxobench \
		$(BENCH_BUILD)/bench/bench_harness_test \
		>$(BENCH_BUILD)/harness-test.log 2>&1 || { cat $(BENCH_BUILD)/harness-test.log; exit 1; }
	@python3 bench/make_table.py $(BENCH_BUILD) --runs $(BENCH_RUNS) --long-runs $(BENCH_LONG_RUNS) \
		--markdown $(BENCH_BUILD)/performance-table.md

demo: build
	@./$(BUILD)/tools/screendemo

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
