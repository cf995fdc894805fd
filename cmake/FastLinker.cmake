# SPDX-License-Identifier: GPL-3.0-or-later
# Links with lld when the compiler can use it: the test suites and the program
# carry their debugging information, and lld links them several times faster
# than the system linker. A machine without lld links as before.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KESTROW_LINKS_WITH_LLD)
if(KESTROW_LINKS_WITH_LLD)
    add_link_options(-fuse-ld=lld)
endif()
