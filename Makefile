# The two commands of the README:
#   make run  [ARGS="file.mp3"]   install what is missing, build, start Tingxie
#                                 (with the demo lesson when ARGS is not given)
#   make test                     install what is missing, build, run every test
# And for installing:
#   make install [PREFIX=/usr/local] [DESTDIR=...]
#   make package                  a Debian package in $(BUILD_DIR)
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEMO_LESSON = $(BUILD_DIR)/examples/lesson.mp3

.PHONY: all deps configure build run test bench install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/tingxie $(if $(ARGS),$(ARGS),$(DEMO_LESSON))

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
