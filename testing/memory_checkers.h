// Whether the test runs under a memory checker: the sanitizers built in, or
// valgrind. A test that such a checker keeps from running as it is meant to
// (one that limits the address space, say, which both need plenty of) leaves
// itself out next to what it does, with
//     if (under_valgrind()) GTEST_SKIP() << "why";
// so that every way of running the suite leaves out the same tests, for
// reasons that stand beside them.

#ifndef KEYSORT_TESTING_MEMORY_CHECKERS_H_
#define KEYSORT_TESTING_MEMORY_CHECKERS_H_

bool built_with_sanitizers();
bool under_valgrind();

#endif  // KEYSORT_TESTING_MEMORY_CHECKERS_H_
