#ifndef KRA_API_H
#define KRA_API_H

// The library is built with hidden symbols by default; only what is marked
// KRA_API is part of its public, exported interface.
#if defined(_WIN32)
#define KRA_API
#else
#define KRA_API __attribute__((visibility("default")))
#endif

#endif
