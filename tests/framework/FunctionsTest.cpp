// Helper functions: deep copies, serialisation, geometry, text and coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/utils/Functions.h"
#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"
#include "rt/files/ByteArray.h"
#include "support/TraceCapture.h"

using namespace marbek;

namespace {

// Both references to inner map to a single copy, so sharing inside the source stays sharing inside
// the copy. Nothing in the copy is the source's own object.
TEST(Functions, DeepCloneSharesNothingWithItsSource) {
    auto inner = rt::Object::make({{"id", 7}});
    auto list = rt::Array::make({inner, inner, "text"});
    auto source = rt::Object::make({{"list", list}, {"money", 50}});
    rt::Value copy = Functions::deepClone(source);
    auto copiedList = copy.get("list").asArray();
    ASSERT_TRUE(copiedList);
    ASSERT_EQ(copiedList->length(), 3u);
    EXPECT_NE(copiedList, list);
    EXPECT_NE(copiedList->getIndex(0).object(), inner);
    EXPECT_EQ(copiedList->getIndex(0).object(), copiedList->getIndex(1).object());  // shared within the copy
    EXPECT_EQ(copiedList->getIndex(0).get("id"), rt::Value(7));
    copiedList->getIndex(0).set("id", 8);
    copy.set("money", 0);
    EXPECT_EQ(inner->get("id"), rt::Value(7));
    EXPECT_EQ(source->get("money"), rt::Value(50));
}

// A compressed round trip returns the value. An uncompressed ByteArray is read as it is. Damaged
// bytes and a null array both give null instead of throwing.
TEST(Functions, CompressedSerialisationRoundTripsAndRefusesDamage) {
    auto bytes = Functions::objectToByteArray(rt::Object::make({{"a", "b"}}));
    EXPECT_EQ(Functions::byteArrayToObject(bytes).get("a"), rt::Value("b"));
    auto plain = rt::ByteArray::make();
    plain->writeObject(rt::Value(12));
    EXPECT_EQ(Functions::byteArrayToObject(plain), rt::Value(12));  // not compressed: read as it is
    {
        marbek::testing::TraceCapture quiet;
        EXPECT_TRUE(Functions::byteArrayToObject(rt::ByteArray::fromString("\x0a\xff\xff")).isNull());
    }
    EXPECT_TRUE(Functions::byteArrayToObject(nullptr).isNull());
}

TEST(Functions, GeometryListsAndText) {
    // (0,0) to (1,1) is a 45° angle. The 3-4-5 triangle gives distance 5. √(4+9+36)=7 combines
    // three speed parts.
    EXPECT_DOUBLE_EQ(Functions::checkRadian({0, 0}, {1, 1}), M_PI / 4);
    EXPECT_DOUBLE_EQ(Functions::checkDis(rt::Point(0, 0), rt::Point(3, 4)), 5);
    EXPECT_DOUBLE_EQ(Functions::checkAllSpeed(2, 3, 6), 7);
    // The results fit 2×10³ and 2×10¹. Each of 0, 11 and 2.5 as the first argument gives NaN.
    EXPECT_DOUBLE_EQ(Functions::getISCMValue(3, 2, 10), 2000);
    EXPECT_DOUBLE_EQ(Functions::getISCMValue(1, 2, 10), 20);
    for (double bad : {0.0, 11.0, 2.5}) EXPECT_TRUE(std::isnan(Functions::getISCMValue(bad, 2, 10))) << bad;
    // A trailing separator adds no element, and a piece that is not a number becomes 0.
    EXPECT_EQ(Functions::StringToArray("1,2,3,", ","), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Functions::StringToArray("4|x|6|", "|"), (std::vector<int>{4, 0, 6}));
    EXPECT_EQ(Functions::createHtmlText("a"), "<font color ='#FFFFFF' size='12'>a</font>");
    // The full form nests <u> around <b> and ends the text with a newline before </font>.
    EXPECT_EQ(Functions::createHtmlText("a", true, true, 20, "#000000", true),
              "<font color ='#000000' size='20'><u><b>a</b></u>\n</font>");
}

TEST(Functions, StageCoordinatesNeedTheDisplayList) {
    auto root = rt::Sprite::make();
    auto parent = rt::Sprite::make();
    parent->setX(100);
    parent->setY(50);
    parent->setScaleX(2);
    parent->setScaleY(2);
    root->addChild(parent);
    auto who = rt::Sprite::make();
    who->setX(10);
    who->setY(5);
    parent->addChild(who);
    // Parent at (100,50) with scale 2 sends who's (10,5) to 100+2×10=120 and 50+2×5=60.
    auto p = Functions::globalXY(who);
    EXPECT_DOUBLE_EQ(p->x, 120);
    EXPECT_DOUBLE_EQ(p->y, 60);
    // Converting back into the parent returns who's own coordinates.
    auto q = Functions::localXY(who, parent);
    EXPECT_DOUBLE_EQ(q->x, 10);
    EXPECT_DOUBLE_EQ(q->y, 5);
    EXPECT_EQ(Functions::checkParent<rt::Sprite>(who), parent);

    struct Case {
        std::shared_ptr<rt::DisplayObject> who;
        const char* message;
    };
    // A null object and a sprite with no parent each throw rt::Error with their own message.
    for (const auto& c : std::vector<Case>{{nullptr, "Functions - globalXY 没有who"},
                                           {rt::Sprite::make(), "globalXY 传进的对象 不在现实列表哦"}}) {
        try {
            Functions::globalXY(c.who);
            FAIL() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // Converting into a container that is not there is a null reference.
    EXPECT_THROW(Functions::localXY(who, nullptr), rt::TypeError);
    EXPECT_THROW(Functions::localXYByPoint(rt::Point(1, 2), who, nullptr), rt::TypeError);
}

}  // namespace
