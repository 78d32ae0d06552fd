# The two commands of the README:
#   make run  [ARGS="file.mp3"]   install what is missing, build, start Tingxie
#                                 (with the demo lesson when ARGS is not given)
#   make test                     install what is missing, build, run every test,
#                                 then the rules tests and short fuzz runs again
#                                 under AddressSanitizer and UBSan (clang)
# For hunting faults:
#   make fuzz [FUZZ_SECONDS=600]  every fuzz harness for that long, one after the other
# And for installing:
#   make install [PREFIX=/usr/local] [DESTDIR=...]
#   make package                  a Debian package in $(BUILD_DIR)
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEMO_LESSON = $(BUILD_DIR)/examples/lesson.mp3

.PHONY: all deps configure build sanitize run test fuzz bench install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only tingxie_core, its rules tests and the fuzz harnesses, with sanitizers.
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
		-DCMAKE_CXX_COMPILER=clang++ -DTINGXIE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target tingxie_checks

run: build
	$(BUILD_DIR)/src/tingxie $(if $(ARGS),$(ARGS),$(DEMO_LESSON))

test: build sanitize
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

fuzz: sanitize
	scripts/fuzz-all $(SANITIZE_DIR) $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
