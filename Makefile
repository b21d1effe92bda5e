# Thin wrapper over the scripts in tools/.
.PHONY: all test run clean
all:
	tools/build.sh
test:
	tools/test.sh
run:
	tools/run.sh
clean:
	rm -rf build
