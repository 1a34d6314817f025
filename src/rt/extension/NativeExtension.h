#pragma once
// The native-extension interface: what a native side (src/native) is written
// against, and the registry where the program registers its native sides.
//
// A native side is found by its extension id. It gives an extension
// initializer and finalizer. The initializer runs when the first context of
// the id is created and hands back extension data, a context initializer and
// a context finalizer. The context initializer runs for every new context and
// hands back its table of named functions; the context finalizer runs when the
// context is disposed (or dropped). The extension finalizer runs when the
// extension is unregistered or the runtime shuts its extensions down.
//
// A native function gets the context, its function data and the call's
// arguments as FREObjects, and answers an FREObject (null: undefined). The
// FREObjects and every pointer read from them (texts, byte and pixel
// buffers) are valid only during the call that handed them over, and only on
// the runtime's thread (FRE_WRONG_THREAD elsewhere).
//
// FREDispatchStatusEventAsync may be called from any thread at any time: the
// event is queued on the context and the loop delivers it later, one event per
// task, never inside the call that queued it. Events of a disposed context are
// dropped.
#include <cstdint>
#include <string>

struct _FREContext;
struct _FREObject;
typedef _FREContext* FREContext;
typedef _FREObject* FREObject;

enum FREResult {
    FRE_OK = 0,
    FRE_NO_SUCH_NAME = 1,
    FRE_INVALID_OBJECT = 2,
    FRE_TYPE_MISMATCH = 3,
    FRE_SCRIPT_ERROR = 4,
    FRE_INVALID_ARGUMENT = 5,
    FRE_READ_ONLY = 6,
    FRE_WRONG_THREAD = 7,
    FRE_ILLEGAL_STATE = 8,
    FRE_INSUFFICIENT_MEMORY = 9,
};

enum FREObjectType {
    FRE_TYPE_OBJECT = 0,
    FRE_TYPE_NUMBER = 1,
    FRE_TYPE_STRING = 2,
    FRE_TYPE_BYTEARRAY = 3,
    FRE_TYPE_ARRAY = 4,
    FRE_TYPE_VECTOR = 5,
    FRE_TYPE_BITMAPDATA = 6,
    FRE_TYPE_BOOLEAN = 7,
    FRE_TYPE_NULL = 8,
};

typedef FREObject (*FREFunction)(FREContext ctx, void* functionData, uint32_t argc, FREObject argv[]);

struct FRENamedFunction {
    const uint8_t* name;
    void* functionData;
    FREFunction function;
};

typedef void (*FREContextInitializer)(void* extData, const uint8_t* ctxType, FREContext ctx,
                                      uint32_t* numFunctionsToSet, const FRENamedFunction** functionsToSet);
typedef void (*FREContextFinalizer)(FREContext ctx);
typedef void (*FREInitializer)(void** extDataToSet, FREContextInitializer* ctxInitializerToSet,
                               FREContextFinalizer* ctxFinalizerToSet);
typedef void (*FREFinalizer)(void* extData);

struct FREByteArray {
    uint32_t length;
    uint8_t* bytes;
};

// Pixels of a bitmap data: premultiplied ARGB32, native-endian, top row first.
struct FREBitmapData2 {
    uint32_t width;
    uint32_t height;
    uint32_t hasAlpha;
    uint32_t isPremultiplied;
    uint32_t lineStride32;  // in pixels
    uint32_t isInvertedY;   // always 0 here
    uint32_t* bits32;
};

// ---- reading values
FREResult FREGetObjectType(FREObject object, FREObjectType* objectType);
FREResult FREGetObjectAsUTF8(FREObject object, uint32_t* length, const uint8_t** value);  // strings only
FREResult FREGetObjectAsUint32(FREObject object, uint32_t* value);  // whole numbers 0..4294967295
FREResult FREGetObjectAsInt32(FREObject object, int32_t* value);    // whole numbers in the int range
FREResult FREGetObjectAsDouble(FREObject object, double* value);    // numbers
FREResult FREGetObjectAsBool(FREObject object, uint32_t* value);    // Booleans only

// ---- making values (valid until the call returns)
FREResult FRENewObjectFromBool(uint32_t value, FREObject* object);
FREResult FRENewObjectFromInt32(int32_t value, FREObject* object);
FREResult FRENewObjectFromUint32(uint32_t value, FREObject* object);
FREResult FRENewObjectFromDouble(double value, FREObject* object);
FREResult FRENewObjectFromUTF8(uint32_t length, const uint8_t* value, FREObject* object);
// A new instance of a class by name ("Object", "Array", or a registered class).
FREResult FRENewObject(const uint8_t* className, uint32_t argc, FREObject argv[], FREObject* object,
                       FREObject* thrownException);

// ---- objects and arrays
FREResult FREGetObjectProperty(FREObject object, const uint8_t* propertyName, FREObject* propertyValue,
                               FREObject* thrownException);
FREResult FRESetObjectProperty(FREObject object, const uint8_t* propertyName, FREObject propertyValue,
                               FREObject* thrownException);
FREResult FRECallObjectMethod(FREObject object, const uint8_t* methodName, uint32_t argc, FREObject argv[],
                              FREObject* result, FREObject* thrownException);
FREResult FREGetArrayLength(FREObject arrayOrVector, uint32_t* length);
FREResult FRESetArrayLength(FREObject arrayOrVector, uint32_t length);
FREResult FREGetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject* value);
FREResult FRESetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject value);

// ---- byte arrays and bitmap data (hold them only between acquire and release)
FREResult FREAcquireByteArray(FREObject object, FREByteArray* byteArrayToSet);
FREResult FREReleaseByteArray(FREObject object);
FREResult FREAcquireBitmapData2(FREObject object, FREBitmapData2* descriptorToSet);
FREResult FREReleaseBitmapData(FREObject object);
FREResult FREInvalidateBitmapDataRect(FREObject object, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

// ---- contexts
FREResult FREGetContextNativeData(FREContext ctx, void** nativeData);
FREResult FRESetContextNativeData(FREContext ctx, void* nativeData);
FREResult FREGetContextScriptData(FREContext ctx, FREObject* scriptData);
FREResult FRESetContextScriptData(FREContext ctx, FREObject scriptData);
// Queues StatusEvent("status", code, level) on the context; any thread.
// FRE_INVALID_ARGUMENT for a disposed or unknown context or a null text.
FREResult FREDispatchStatusEventAsync(FREContext ctx, const uint8_t* code, const uint8_t* level);

namespace rt {

// Registers the native side of an extension id (the first registration of an
// id wins; a later one is logged and ignored). Answers true when registered.
bool registerNativeExtension(const std::string& extensionID, FREInitializer initializer, FREFinalizer finalizer);
// Removes a native side, running its finalizer when it was initialized.
// Contexts already made keep working.
void unregisterNativeExtension(const std::string& extensionID);
bool hasNativeExtension(const std::string& extensionID);
// Runs the finalizer of every initialized extension and forgets them all
// (program end; tests).
void shutdownNativeExtensions();

}  // namespace rt
