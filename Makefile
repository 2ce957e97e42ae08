# The commands of README.md; the work is in scripts/.
.PHONY: help test run run-wine sim web run-web deb bench dist fuzz check-reproducible

# Plain make: prints the commands (README.md, "Start here", says more).
help:
	@echo 'make run       build the native X11 front end and show it (headless: build/faldune.png)'
	@echo 'make run-wine  build faldune.scr and show it under Wine (MODE=/s, /p or /c)'
	@echo 'make run-web   build the web page, serve it on 127.0.0.1 and open it'
	@echo 'make sim       build faldune-sim and print its digest of a run (ARGS="--start 1700000000.250 ...";'
	@echo '               ARGS=--help: its options and what the lines mean)'
	@echo 'make test      build every build and run every test layer (CI: .ci/run)'
	@echo 'make dist      the Windows setup and zip in build/dist/'
	@echo 'make deb       the Debian package in build/deb/'
	@echo 'make bench     the Google Benchmark suite (BENCH_ARGS=...)'
	@echo 'make fuzz      every libFuzzer target for FUZZ_SECONDS each (default 600)'
	@echo 'make web       the web page in build/web/'
	@echo 'make check-reproducible  make dist and make deb twice, compared byte for byte'

# Builds every build and runs every test layer (native, web, Win32 under Wine, end to end).
test:
	scripts/test.sh

# Shows the native X11 front end in its own window on your X display, or headless
# on a private Xvfb with a screenshot in build/faldune.png.
run:
	scripts/run-x11.sh

# Shows the Windows build under Wine: on your X display, or headless with a screenshot
# of the mode in build/faldune-wine-s.png, -p.png or -c.png.
# MODE=/s (default, full screen), MODE=/p (preview in a small host window), MODE=/c (settings dialog).
run-wine:
	scripts/run-wine.sh $(MODE)

# Builds faldune-sim (build/native/sim/faldune-sim) and runs it with ARGS
# (none: its defaults; ARGS=--help says what its digest lines mean).
# The build's output goes to standard error: make -s sim >run.txt keeps only the digest.
sim:
	scripts/install-deps.sh >&2
	scripts/build.sh native faldune-sim >&2
	build/native/sim/faldune-sim $(ARGS)

# Builds the web page into build/web: index.html, faldune.js (with the WebAssembly), icons, manifest, service worker.
web:
	scripts/install-deps.sh
	scripts/build.sh web

# Serves build/web on 127.0.0.1 and opens it in your desktop's browser, or
# headless saves a screenshot from headless Chromium to build/faldune-web.png
# (FALDUNE_RUN_PICTURES=DIR: to DIR/faldune-web.png).
run-web: web
	scripts/run-web.sh

# Builds the Debian package of the X11 front end (debian/, dpkg-buildpackage) into
# build/deb/faldune_VERSION_ARCH.deb, with its -dbgsym package beside it.
# DEB_HOST_ARCH=arm64 (or another Debian architecture) cross-builds it for that one.
deb:
	scripts/deb.sh

# Builds the native build and runs the Google Benchmark suite; BENCH_ARGS go to
# it (e.g. BENCH_ARGS=--benchmark_min_time=0.01 for a short run).
bench:
	scripts/install-deps.sh
	scripts/build.sh native faldune_bench
	build/native/bench/faldune_bench $(BENCH_ARGS)

# Builds the Windows downloads: build/dist/faldune-setup.exe, build/dist/faldune-VERSION.zip
# and build/dist/SHA256SUMS.
dist:
	scripts/dist.sh

# Builds make dist and make deb twice from the commit, in two fresh clones, and
# compares the downloads byte for byte (diffoscope explains a difference).
check-reproducible:
	scripts/check-reproducible.sh

# Runs every libFuzzer target for FUZZ_SECONDS each (default 600), all at once.
fuzz:
	scripts/install-deps.sh
	scripts/fuzz.sh $(FUZZ_SECONDS)
