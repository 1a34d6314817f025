#pragma once
// The script side of the share-sheet extension: one object per share, bound
// to one service ("Facebook", "Twitter", "SinaWeibo"), with its own context.
// Attach an image, a link and a text, then launch; the outcome comes back
// later as "complete", "cancel" or an "error" event from the object.
//
// Supported only on iPhones with system version 6 or later (read once per
// run); elsewhere an object is made without a context, every operation
// answers false or does nothing, and no event comes. A supported device
// without a usable context behaves the same, with one debug line per call.
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/display/BitmapData.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class SocialUI : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.corvid.ane.social";
    static constexpr const char* CONTEXT_TYPE = "SocialUI";

    // A share object; an ArgumentError ("Unsupported social service type " +
    // type, id 1) on a supported device for a type outside the three.
    static std::shared_ptr<SocialUI> make(const std::string& serviceType);

    std::string className() const override { return "SocialUI"; }

    static bool isSupported();

    bool addImage(const std::shared_ptr<rt::BitmapData>& image);
    bool addURL(const std::string& url);
    bool clear();
    bool setMessage(const std::string& message);
    void launch();

    bool hasImageForTests() const { return m_hasImage; }
    bool hasURLForTests() const { return m_hasURL; }

    SocialUI() = default;  // use make()

protected:
    void statusEventHandler(const rt::Value& event);

private:
    static bool validateServiceType(const std::string& serviceType);
    bool callBool(const char* function, const rt::Args& args);

    rt::ExtensionContextPtr m_extensionContext;
    bool m_hasImage = false;
    bool m_hasURL = false;
    std::string m_serviceType;
};

}  // namespace marbek
