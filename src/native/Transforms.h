// Transforms — the byte transforms of the native runtime library: `escape`
// obfuscates a block, `strip` undoes it and passes any other block through.
//
// Both take an input block and its length and return a block allocated by
// this library, with its length in *outlen; the caller releases it with
// native_free.  *outlen == 0 (and a null result) means "unchanged": the caller
// keeps its input.  Nothing is ever written through `content`.
//
//   strip   escaped data (as escape made it, intact) -> the original bytes;
//           anything else -- plain data, a truncated or corrupted escaped
//           block, len <= 0 -- unchanged.
//   escape  len >= 1 -> header + transformed bytes; len <= 0, or a result
//           too long for an int length -> unchanged.
//
// A null `content` with len > 0 is unchanged; a null `outlen` gets a null
// result and nothing else.  The block layout is in docs/escape-format.md.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

unsigned char* strip(const unsigned char* content, int len, int* outlen);
unsigned char* escape(const unsigned char* content, int len, int* outlen);
void native_free(void* block);

#ifdef __cplusplus
}
#endif
