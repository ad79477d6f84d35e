/* C interface of the table-definition library (libtblscn.so).
 *
 * The library has two entry points, looked up by name at run time:
 *   DEF(values, count)  takes one list of typed values; returns 0 on success,
 *                       non-zero on failure (GET then gives the text).
 *   GET(buffer, size)   copies the last error text, NUL-terminated, at most
 *                       size - 1 characters; empty means the last DEF succeeded.
 *                       Returns the length copied.
 *
 * One table check is this sequence of DEF calls:
 *   1. (boolean false, text folder)          folder of the tables
 *   2. (procedure, text table file name)     the library calls the procedure, which
 *                                            describes the table with one DEF call
 *                                            per definition record:
 *        header: 1, file name, "", language driver, fields, indexes, 0, 0, 0
 *        field:  2, name[;former name...], type code, 0, size, 0
 *        index:  3, name ("" for the primary key), "", "", "",
 *                key field numbers (from 1)..., -1,
 *                index number, key fields, 0, block size, option bits
 *   3. (integer 0)                           create the table when missing,
 *                                            restructure it when it differs
 *
 * Type codes are 256 + the Paradox field type (257 alpha ... 272 bytes). Option
 * bit 64 of an index makes it case-insensitive. A table file name may carry a
 * second name after ";": when the first file is missing and the second exists,
 * the second is taken over under the first name. Text is Windows-1252.
 */
#ifndef ECR_TBLSCN_API_H
#define ECR_TBLSCN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum TsValueType { tsInteger = 0, tsBoolean = 1, tsText = 2, tsProcedure = 3 };

/* The definition procedure of step 2; `context` is the value's own context. */
typedef void (*TsDefineProc)(void* context);

typedef struct TsValue {
    int32_t type;      /* TsValueType */
    int32_t number;    /* integer value; boolean as 0 or 1 */
    const char* text;  /* text value (NUL-terminated), else NULL */
    TsDefineProc proc; /* procedure value, else NULL */
    void* context;     /* handed to proc */
} TsValue;

typedef int32_t (*TsDefFunc)(const TsValue* values, int32_t count);
typedef int32_t (*TsGetFunc)(char* buffer, int32_t size);

#define TBLSCN_DEF_NAME "DEF"
#define TBLSCN_GET_NAME "GET"
#define TBLSCN_FILE_NAME "libtblscn.so"

#ifdef __cplusplus
}
#endif

#endif
