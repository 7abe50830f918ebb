"""The Python test programs, in the folders below, run as modules with the source root
as the working directory (python3 -m tests.release.release_tests), where they import
the packaging modules they test. This folder is a package of its own so that it comes
before any other tests package on the path."""
