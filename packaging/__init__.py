"""The release's steps. Each runs as a module with the source root as the working
directory, python3 -m packaging.release X86_BUILD X64_BUILD and so on, and the modules
import each other relatively. The name is also the one of a Python distribution
(python3-packaging), which no step imports: a module run from the source root finds
this package first."""
