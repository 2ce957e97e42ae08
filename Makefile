# The two commands of README.md; the work is in scripts/.
.PHONY: test run run-wine web run-web deb bench dist fuzz check-reproducible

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
