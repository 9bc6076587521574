// Which sanitizers instrument this build. GCC defines __SANITIZE_*__, clang
// answers __has_feature; both are asked so that either compiler is seen.
#ifndef QUORVATH_SANITIZERS_H
#define QUORVATH_SANITIZERS_H

// Nested: GCC before 14 has no __has_feature and cannot read it in an #if.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(hwaddress_sanitizer)
#define QUORVATH_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define QUORVATH_THREAD_SANITIZER 1
#endif
#if __has_feature(memory_sanitizer)
#define QUORVATH_MEMORY_SANITIZER 1
#endif
#endif

#if (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_HWADDRESS__)) && !defined(QUORVATH_ADDRESS_SANITIZER)
#define QUORVATH_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(QUORVATH_THREAD_SANITIZER)
#define QUORVATH_THREAD_SANITIZER 1
#endif

// A sanitizer that watches memory or threads: such a build runs several
// times slower and wants every object from the global heap.
#if defined(QUORVATH_ADDRESS_SANITIZER) || defined(QUORVATH_THREAD_SANITIZER) || \
    defined(QUORVATH_MEMORY_SANITIZER)
#define QUORVATH_SANITIZED 1
#endif

#endif
