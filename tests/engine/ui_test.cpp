/*
 * Checks the UI components as a user and as code would drive them. Methods such as click() and
 * set_text_from_user() act for the user and are refused when the control is not usable, while
 * setters such as set_text() act for code. Changes are announced through listener lists, and the
 * tests record these calls to check their order and number as well as the final state. The
 * remaining tests cover value ranges, scrolling geometry and colour comparison.
 */
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using engine::ContentType;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::world().reset(); }
  engine::GameObject* make(const char* name, engine::GameObject* parent = nullptr) {
    return engine::world().create_object(name, parent);
  }
};

// Each row after the first turns off a single condition, so every one of them is shown to block
// the click by itself. The group row shows that a CanvasGroup on the parent counts too.
TEST_F(UiTest, ButtonClicksOnlyWhenAUserCouldReachIt) {
  const struct {
    const char* label;
    bool interactable, active, enabled, group_interactable, fires;
  } cases[] = {
      {"usable", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"object hidden", true, false, true, true, false},
      {"component disabled", true, true, false, true, false},
      {"group above not interactable", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    auto* panel = make("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* obj = make("Btn", panel);
    auto* b = obj->AddComponent<engine::Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->set_interactable(c.interactable);
    b->set_enabled(c.enabled);
    group->set_interactable(c.group_interactable);
    obj->SetActive(c.active);
    EXPECT_EQ(b->click(), c.fires) << c.label;
    EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.label;
    engine::world().destroy(panel);
    engine::world().step();
  }
}

TEST_F(UiTest, ToggleGroupKeepsOneOnAndNotifiesTheOneTurnedOffFirst) {
  auto* root = make("Tabs");
  auto* group = root->AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> t;
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    auto* tog = make(("T" + std::to_string(i)).c_str(), root)->AddComponent<engine::Toggle>();
    tog->set_group(group);
    // The index is captured by value because the loop variable is gone by the time a toggle fires;
    // events is captured by reference and outlives the loop.
    tog->onValueChanged.AddListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(tog);
  }
  t[0]->set_is_on_without_notify(true);
  EXPECT_TRUE(events.empty());

  EXPECT_TRUE(t[2]->click());
  // The old toggle reports off before the new one reports on, so listeners never see two of them
  // on at once.
  EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_FALSE(t[0]->is_on());
  EXPECT_EQ(group->first_active_toggle(), t[2]);

  events.clear();
  EXPECT_FALSE(t[2]->click()) << "the last one on stays on";
  EXPECT_TRUE(t[2]->is_on());
  EXPECT_TRUE(events.empty());

  // With switching off allowed, the same click that was refused above now succeeds and may leave
  // the group with none on.
  group->set_allow_switch_off(true);
  EXPECT_TRUE(t[2]->click());
  EXPECT_FALSE(group->any_toggles_on());

  // Joining a group while on turns the others off, quietly.
  t[1]->set_is_on_without_notify(true);
  auto* loose = make("Loose", root)->AddComponent<engine::Toggle>();
  loose->set_is_on_without_notify(true);
  events.clear();
  loose->set_group(group);
  EXPECT_FALSE(t[1]->is_on());
  EXPECT_TRUE(events.empty());

  // A destroyed toggle leaves its group.
  engine::world().destroy(loose->gameObject());
  engine::world().step();
  // Four toggles had joined; the destroyed one is gone from the list, so the group holds no
  // pointer to it.
  EXPECT_EQ(group->toggles().size(), 3u);
}

TEST_F(UiTest, InputFilterAppliesContentTypeThenLimit) {
  // Each row gives the typed text, the type, the limit and the result, where a limit of 0 means
  // none. A minus counts only at the start, so "-12a3-4" gives "-1234" and "12-3" gives "123". A
  // decimal keeps its first point, and an e-mail address drops a second @, a repeated dot and
  // spaces. Name lowers and raises case per word and squeezes repeated spaces and apostrophes.
  const struct {
    const char* typed;
    ContentType type;
    int limit;
    const char* expect;
  } cases[] = {
      {"abc 123!", ContentType::Standard, 0, "abc 123!"},
      {"line\nbreak\t", ContentType::Standard, 0, "linebreak"},
      {"9876543210123", ContentType::Standard, 10, "9876543210"},
      {"h\xC3\xA9llo", ContentType::Standard, 2, "h\xC3\xA9"},  // limit counts characters, not bytes
      {"-12a3-4", ContentType::IntegerNumber, 0, "-1234"},
      {"12-3", ContentType::IntegerNumber, 0, "123"},
      {"-1.2.3x", ContentType::DecimalNumber, 0, "-1.23"},
      {"ab_c-9 Z", ContentType::Alphanumeric, 0, "abc9Z"},
      {"  jOHN  o'neil''", ContentType::Name, 0, "John O'neil"},
      {"a@b@c..d e", ContentType::EmailAddress, 0, "a@bc.de"},
      {"p@ss w0rd", ContentType::Password, 4, "p@ss"},
      {"12ab-34", ContentType::Pin, 0, "1234"},
      {"123456", ContentType::Pin, 4, "1234"},
      {"x1y2z3", ContentType::IntegerNumber, 2, "12"},  // rejected characters do not use up the limit
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::InputField::filter(c.typed, c.type, c.limit), c.expect) << c.typed;
}

TEST_F(UiTest, TypingFiresValueChangedThenEndEditWithTheFilteredText) {
  auto* f = make("PlayerID")->AddComponent<engine::InputField>();
  f->set_content_type(ContentType::IntegerNumber);
  f->set_character_limit(10);
  std::vector<std::string> events;
  f->onValueChanged.AddListener([&](std::string s) { events.push_back("changed " + s); });
  f->onEndEdit.AddListener([&](std::string s) { events.push_back("end " + s); });
  // Dropping the x leaves eleven digits, and the limit then cuts the last one. Listeners hear one
  // change for the whole text, already filtered.
  f->set_text_from_user("98765x432101");
  EXPECT_EQ(f->text(), "9876543210");
  EXPECT_EQ(events, (std::vector<std::string>{"changed 9876543210", "end 9876543210"}));
  EXPECT_FALSE(f->is_focused());

  events.clear();
  f->set_interactable(false);
  f->set_text_from_user("1");
  EXPECT_EQ(f->text(), "9876543210") << "a disabled field takes no typing";
  EXPECT_TRUE(events.empty());

  // The field is still not interactable here, which stops the user but not code.
  f->set_text("");
  EXPECT_EQ(events, (std::vector<std::string>{"changed "})) << "code may clear it; no end-edit";
}

TEST_F(UiTest, MaskedFieldsShowOneStarPerCharacter) {
  auto* f = make("Password")->AddComponent<engine::InputField>();
  f->set_content_type(ContentType::Password);
  // The literal is split because a hex escape takes as many hex digits as follow, and the c of
  // "cret" is one. The accented letter is two bytes but one character, so seven bytes show as six
  // stars.
  f->set_text_from_user("s\xC3\xA9" "cret");
  EXPECT_EQ(f->shown_text(), "******");
  // Masking affects only what is shown; the stored text is intact and appears again under another
  // type.
  f->set_content_type(ContentType::Standard);
  EXPECT_EQ(f->shown_text(), "s\xC3\xA9" "cret");
}

TEST_F(UiTest, SliderAndImageHoldTheirRanges) {
  auto* s = make("Volume")->AddComponent<engine::Slider>();
  s->set_range(0, 10);
  int changes = 0;
  s->onValueChanged.AddListener([&](float) { ++changes; });
  s->set_value(12);
  EXPECT_EQ(s->value(), 10);
  // The value was already clamped from 12 to 10, so setting 10 changes nothing and the count stays
  // at 1.
  s->set_value(10);
  EXPECT_EQ(changes, 1) << "no notice without a change";
  s->set_whole_numbers(true);
  // Whole numbers round to the nearest, 3.6 to 4, and 4 on the range 0 to 10 is 0.4 normalised.
  s->set_value(3.6f);
  EXPECT_EQ(s->value(), 4);
  EXPECT_FLOAT_EQ(s->normalized_value(), 0.4f);

  auto* img = make("Ring")->AddComponent<engine::Image>();
  // 25 steps of 0.05 would add up to 1.25, so the amount has to stop at exactly 1.
  for (int i = 0; i < 25; ++i) img->set_fill_amount(img->fill_amount() + 0.05f);
  EXPECT_EQ(img->fill_amount(), 1.0f);
  img->set_fill_amount(-3);
  EXPECT_EQ(img->fill_amount(), 0.0f);
}

// Positions are centres and y grows upwards. The viewport is 300 high around y = 50, so it spans
// -100 to 200, and the content reaches 650 either side of its centre. At the top the centre is at
// -450, since -450 + 650 = 200; at the bottom it is at 550, since 550 - 650 = -100. The normalised
// position is 1 at the top and 0 at the bottom.
TEST_F(UiTest, ScrollRectPutsEitherEndOfTheContentInView) {
  auto* view = make("Scroll");
  view->rect().size = {400, 300};
  view->rect().position = {100, 50, 0};
  auto* content = make("Content", view);
  content->rect().size = {400, 1300};
  auto* sr = view->AddComponent<engine::ScrollRect>();
  sr->set_content(content);

  sr->scroll_to_top();
  EXPECT_FLOAT_EQ(content->world_position().y + 650, 50 + 150) << "content top at the viewport top";
  EXPECT_FLOAT_EQ(sr->vertical_normalized_position(), 1);
  sr->scroll_to_bottom();
  EXPECT_FLOAT_EQ(content->world_position().y - 650, 50 - 150) << "content bottom at the viewport bottom";
  EXPECT_FLOAT_EQ(sr->vertical_normalized_position(), 0);
  sr->set_vertical_normalized_position(0.25f);
  EXPECT_NEAR(sr->vertical_normalized_position(), 0.25f, 1e-5);

  content->rect().size = {400, 200};  // fits: stays at the top whatever is asked
  sr->scroll_to_bottom();
  // Content 200 high reaches 100 from its centre, so its top edge still meets the viewport top at
  // 200.
  EXPECT_FLOAT_EQ(content->world_position().y + 100, 50 + 150);
}

TEST_F(UiTest, ColourEqualityToleratesRounding) {
  // The green parts differ by one millionth, which counts as equal; white and yellow differ by a
  // whole channel.
  EXPECT_TRUE(engine::nearly_equal({1, 0.5f, 0, 1}, {1, 0.500001f, 0, 1}));
  EXPECT_FALSE(engine::nearly_equal(engine::Color::white(), engine::Color::yellow()));
}

}  // namespace
