/*
 * Implements the share-sheet functions for each context. A Sheet stored as the context's native
 * data collects the service, text, link and picture across calls, and launch hands a copy of it to
 * a ComposeSheetView on the native view layer. contextInit creates the Sheet and contextFinal
 * deletes it, so every function first checks for a null sheet. The view's button handler removes
 * the view, then on Post appends a record line before sending the finished status, and otherwise
 * sends the cancelled status.
 */
#include "native/social/SocialNative.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "native/common/FreValues.h"
#include "native/common/JsonLines.h"
#include "native/social/ComposeSheetView.h"
#include "rt/system/Date.h"

namespace marbek::native {

namespace {

// The fields mirror ComposeContent; image holds the copy made by addImage.
struct Sheet {
    std::string service;
    std::string message;
    std::string url;
    bool hasURL = false;
    rt::SurfacePtr image;
};

Sheet* sheetOf(FREContext ctx) {
    void* data = nullptr;
    FREGetContextNativeData(ctx, &data);
    return static_cast<Sheet*>(data);
}

// Rows are copied one at a time because the cairo surface's stride may differ from the bitmap's
// line stride; each row is width * 4 bytes of 32-bit pixels. The surface is flushed before writing
// and marked dirty after. The bitmap is released even when the surface could not be made, but not
// when acquiring it failed.
rt::SurfacePtr copyBitmap(FREObject bitmap) {
    FREBitmapData2 bd;
    if (FREAcquireBitmapData2(bitmap, &bd) != FRE_OK) return nullptr;
    rt::SurfacePtr copy = rt::makeImageSurface(static_cast<int>(bd.width), static_cast<int>(bd.height));
    if (copy) {
        cairo_surface_flush(copy.get());
        auto* dst = cairo_image_surface_get_data(copy.get());
        const int stride = cairo_image_surface_get_stride(copy.get());
        for (uint32_t y = 0; y < bd.height; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * stride, bd.bits32 + static_cast<size_t>(y) * bd.lineStride32,
                        bd.width * 4);
        cairo_surface_mark_dirty(copy.get());
    }
    FREReleaseBitmapData(bitmap);
    return copy;
}

FREObject buildComposeView(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (Sheet* s = sheetOf(ctx)) {
        *s = Sheet();
        s->service = argText(argc, argv, 0).value_or("");
    }
    return newBool(true);
}

FREObject addImage(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Sheet* s = sheetOf(ctx);
    if (!s || argc < 1) return newBool(false);
    rt::SurfacePtr copy = copyBitmap(argv[0]);
    if (!copy) return newBool(false);
    s->image = std::move(copy);
    return newBool(true);
}

FREObject addURL(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Sheet* s = sheetOf(ctx);
    // A missing or non-text argument answers false and leaves the sheet unchanged.
    if (!s || !argText(argc, argv, 0)) return newBool(false);
    s->url = argText(argc, argv, 0).value_or("");
    s->hasURL = true;
    return newBool(true);
}

FREObject setMessage(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Sheet* s = sheetOf(ctx);
    if (!s || !argText(argc, argv, 0)) return newBool(false);
    s->message = argText(argc, argv, 0).value_or("");
    return newBool(true);
}

FREObject clear(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    Sheet* s = sheetOf(ctx);
    if (!s) return newBool(false);
    // The first flag drops the picture and the second drops the link; the service and the message
    // are kept either way.
    if (argBool(argc, argv, 0).value_or(false)) s->image.reset();
    if (argBool(argc, argv, 1).value_or(false)) {
        s->url.clear();
        s->hasURL = false;
    }
    return newBool(true);
}

void record(const ComposeContent& c) {
    // url is JSON null when no link was added, and image is the picture's size or null.
    nlohmann::json line = {{"service", c.service}, {"message", c.message}, {"time", rt::Date::now()}};
    line["url"] = c.hasURL ? nlohmann::json(c.url) : nlohmann::json();
    if (c.image)
        line["image"] = {{"width", cairo_image_surface_get_width(c.image.get())},
                         {"height", cairo_image_surface_get_height(c.image.get())}};
    else line["image"] = nullptr;
    appendJsonLine("shares.jsonl", line);
}

FREObject launch(FREContext ctx, void*, uint32_t, FREObject[]) {
    Sheet* s = sheetOf(ctx);
    if (!s) return nullptr;
    // The image starts null and is filled below with a fresh copy, when the sheet has a picture.
    ComposeContent content{s->service, s->message, s->url, s->hasURL, nullptr};
    if (s->image) {
        // The sheet keeps its own picture: the share object may go, or be cleared, while it is up.
        const int w = cairo_image_surface_get_width(s->image.get()), h = cairo_image_surface_get_height(s->image.get());
        content.image = rt::makeImageSurface(w, h);
        cairo_t* cr = cairo_create(content.image.get());
        cairo_set_source_surface(cr, s->image.get(), 0, 0);
        // The SOURCE operator copies the pixels exactly, alpha included, instead of blending them
        // onto the new surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    auto view = std::make_shared<ComposeSheetView>(std::move(content));
    // The handler holds only a weak pointer, so the view does not keep itself alive through its
    // own handler; once the view is gone, a press does nothing.
    std::weak_ptr<ComposeSheetView> weak = view;
    view->setButtonHandler([ctx, weak](int index) {
        auto self = weak.lock();
        if (!self) return;
        // The view leaves the layer before either status is sent; self keeps it alive until the
        // handler returns.
        rt::NativeViewLayer::instance().remove(self.get());
        if (index == ComposeSheetView::kPost) {
            record(self->content());
            sendStatus(ctx, "MessageDialogFinishedEvent", "");
        } else {
            sendStatus(ctx, "MessageDialogCancelledEvent", "");
        }
    });
    rt::NativeViewLayer::instance().add(view);
    // launch answers nothing; the outcome arrives later as a status event.
    return nullptr;
}

const FRENamedFunction kFunctions[] = {
    {u8("buildComposeView"), nullptr, buildComposeView},
    {u8("addImage"), nullptr, addImage},
    {u8("addURL"), nullptr, addURL},
    {u8("setMessage"), nullptr, setMessage},
    {u8("clear"), nullptr, clear},
    {u8("launch"), nullptr, launch},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* count, const FRENamedFunction** functions) {
    *count = sizeof(kFunctions) / sizeof(kFunctions[0]);
    *functions = kFunctions;
    // Each context gets its own Sheet, so two contexts never share a sheet.
    FRESetContextNativeData(ctx, new Sheet());
}

void contextFinal(FREContext ctx) {
    delete sheetOf(ctx);
    FRESetContextNativeData(ctx, nullptr);
}

void extensionInit(void** data, FREContextInitializer* ctxInit, FREContextFinalizer* ctxFinal) {
    *data = nullptr;
    *ctxInit = contextInit;
    *ctxFinal = contextFinal;
}

void extensionFinal(void*) {}

}  // namespace

void registerSocialNative() { rt::registerNativeExtension("com.corvid.ane.social", extensionInit, extensionFinal); }

}  // namespace marbek::native
