# The two commands of README.md; the work is in scripts/.
.PHONY: test run bench fuzz

# Builds both builds and runs every test layer (native, Win32 under Wine, end to end).
test:
	scripts/test.sh

# Shows the saver under Wine: on your X display, or headless with a screenshot.
# MODE=/s (default, full screen), MODE=/p (preview in a small host window), MODE=/c (settings dialog).
run:
	scripts/run.sh $(MODE)

# Builds the native build and runs the Google Benchmark suite.
bench:
	scripts/install-deps.sh
	cmake --preset native >/dev/null
	cmake --build --preset native -j --target faldune_bench
	build/native/bench/faldune_bench

# Runs every libFuzzer target for FUZZ_SECONDS each (default 600), all at once.
fuzz:
	scripts/install-deps.sh
	scripts/fuzz.sh $(FUZZ_SECONDS)
