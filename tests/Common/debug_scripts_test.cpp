/*
 * Runs two small UI components on a scene built by hand: one gathers the buttons below it and logs
 * clicks, the other shows or hides its own object.
 */
#include "Common/ChildButtonHandler.h"

#include <gtest/gtest.h>

#include "Common/LanguagePanel.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

TEST(DebugScripts, LogWhatTheyAreMeantTo) {
  engine::world().reset();
  auto* root = engine::world().create_object("menu");
  root->create_child("a")->AddComponent<engine::Button>();
  // This button sits two levels down under a plain "b", so the count of 2 needs a search through
  // nested children.
  root->create_child("b")->create_child("c")->AddComponent<engine::Button>();
  auto* handler = root->AddComponent<ChildButtonHandler>();
  auto* panel = root->create_child("lang")->AddComponent<LanguagePanel>();

  engine::LogCapture log;
  handler->readchild();
  EXPECT_EQ(handler->buttons.size(), 2u);
  handler->OnChildButtonClicked(3);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"changes were made in the process", "changes were made in the process",
                                                   "Child Button 3 pressed."}));
  panel->SetLanguagePanel(false);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  engine::world().reset();
}

}  // namespace
