#include <memory>
#include <ostream>

#include "sync/design_tests/design_scene.h"

namespace zeko::designtest {
namespace {

using Design = DesignScene;

constexpr const char* kButtons[] = {"HomeButton", "MapButton", "ScanButton", "PersonButton", "FavoritesButton"};
constexpr std::string DesignApp::*kSwitches[] = {&DesignApp::NavigationHome, &DesignApp::NavigationKarte,
                                                &DesignApp::NavigationScan, &DesignApp::NavigationPerson,
                                                &DesignApp::NavigationFavorite};

struct NavigationCase {
    const char* switches;  // one character per button, in bar order
    const char* background;
    // Left and right inset of each shown button, in bar order.
    std::vector<std::pair<float, float>> insets;
};

void PrintTo(const NavigationCase& c, std::ostream* out) { *out << "switches " << c.switches; }

class DesignNavigationBar : public DesignScene, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(DesignNavigationBar, PlacesTheShownButtonsByTheirCount) {
    const NavigationCase c = GetParam();
    DesignApp d = FullDesign();
    for (int k = 0; k < 5; ++k) d.*kSwitches[k] = std::string(1, c.switches[k]);
    Apply(d);

    EXPECT_EQ(SpriteOf("NavigationPanel"), c.background);
    std::size_t placed = 0;
    for (int k = 0; k < 5; ++k) {
        const Element& button = E(kButtons[k]);
        ASSERT_EQ(button.activeSelf(), c.switches[k] == '1') << kButtons[k];
        if (!button.activeSelf()) continue;
        ASSERT_LT(placed, c.insets.size());
        // Single precision cannot hold both vertical offsets exactly in one rect transform; they
        // read back within a few units in the last place.
        EXPECT_FLOAT_EQ(button.rt.offsetMin().x, c.insets[placed].first) << kButtons[k];
        EXPECT_FLOAT_EQ(button.rt.offsetMin().y, 88.045f) << kButtons[k];
        EXPECT_FLOAT_EQ(button.rt.offsetMax().x, c.insets[placed].second) << kButtons[k];
        EXPECT_FLOAT_EQ(button.rt.offsetMax().y, -86.025f) << kButtons[k];
        // The bar is as wide as the reference layout, so each slot is about 200 units wide.
        EXPECT_NEAR(button.size().x, 1440 - c.insets[placed].first + c.insets[placed].second, 0.01f);
        EXPECT_GT(button.size().y, 0);
        ++placed;
    }
    EXPECT_EQ(placed, c.insets.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DesignNavigationBar,
    ::testing::Values(
        NavigationCase{"11111", "NavBarContentFive", {{234, -1008}, {432, -830}, {610, -633}, {807, -435}, {1005, -238}}},
        NavigationCase{"11011", "NavBarContentFour", {{322, -920}, {520, -722}, {718, -524}, {916, -326}}},
        NavigationCase{"10101", "NavBarContentThree", {{432, -810}, {621, -621}, {809, -433}}},
        NavigationCase{"01100", "NavBarContentTwo", {{521, -721}, {719, -523}}},
        NavigationCase{"00010", "NavBarContentOne", {{621, -621}}}));

TEST_F(Design, NavigationBarWithoutButtonsOrWithSixKeepsItsLayout) {
    DesignApp none = FullDesign();
    for (auto on : kSwitches) none.*on = "0";
    const std::string background = SpriteOf("NavigationPanel");
    Apply(none);
    EXPECT_EQ(SpriteOf("NavigationPanel"), background);

    DesignApp all = FullDesign();
    Element& bar = E("NavigationPanel");
    for (const char* name : kButtons) E(name).SetActive(true);
    bar.AppendChild(std::make_unique<Element>("SixthChild"));
    const RectTransform home = E("HomeButton").rt;
    Apply(all);
    EXPECT_EQ(SpriteOf("NavigationPanel"), background);
    EXPECT_EQ(E("HomeButton").rt.offsetMin(), home.offsetMin());
    EXPECT_EQ(E("HomeButton").rt.offsetMax(), home.offsetMax());
}

// Without the slider the lists move to the top and the content shrinks to their height; with it
// the content keeps one unit less than its own height as its lower offset.
TEST_F(Design, HomeSliderOffMovesTheListsUpAndShrinksTheContent) {
    Element& content = E("HomePanelContent");
    Element& categories = E("CategoriesPanel");
    E("CategoryListContent").rt.sizeDelta.y = 1900;
    const float height = content.rect().height;
    DesignApp d = FullDesign();
    d.HomeSlider = "0";
    Apply(d);

    EXPECT_FALSE(E("ScrollSnapHomeListHolder").activeSelf());
    EXPECT_EQ(categories.rt.anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(categories.rt.sizeDelta, Vec2(0, 2063));
    EXPECT_EQ(content.rt.offsetMin(), Vec2(0, height - 2063));
    EXPECT_EQ(content.rt.offsetMax(), Vec2(0, 0));
    EXPECT_NE(T("TitleNewestPosts").text, "Highlights");
}

TEST_F(Design, HomeSliderOnTitlesThePagerAndOffsetsTheContent) {
    Element& content = E("HomePanelContent");
    const float height = content.rect().height;
    const RectTransform categories = E("CategoriesPanel").rt;
    Apply(FullDesign());

    EXPECT_TRUE(E("ScrollSnapHomeListHolder").activeSelf());
    EXPECT_EQ(content.rt.offsetMin(), Vec2(0, height - 1));
    EXPECT_EQ(E("CategoriesPanel").rt.anchoredPosition, categories.anchoredPosition);
    EXPECT_EQ(E("CategoriesPanel").rt.sizeDelta, categories.sizeDelta);
}

} // namespace
} // namespace zeko::designtest
