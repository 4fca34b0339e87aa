// --autoplay on the command line: the flag, the number of levels, and what is refused.
#include <gtest/gtest.h>

#include "CommandLine.hpp"

namespace {

using juiceyard::ParseCommandLine;

// An empty error means the line was accepted. With no count given autoplayLevels stays 0, a value
// that is refused when typed out.
TEST(AutoplayOptions, TheBotPlaysOnAndOnUnlessToldHowManyLevels) {
  const auto plain = ParseCommandLine({"--headless", "--autoplay"});
  ASSERT_EQ(plain.error, "");
  EXPECT_TRUE(plain.options.autoplay);
  EXPECT_EQ(plain.options.autoplayLevels, 0);

  const auto counted = ParseCommandLine({"--autoplay", "--autoplay-levels=3"});
  ASSERT_EQ(counted.error, "");
  EXPECT_EQ(counted.options.autoplayLevels, 3);

  EXPECT_FALSE(plain.options.autoplayGuide);
  EXPECT_FALSE(ParseCommandLine({"--headless"}).options.autoplay);
  // The space at the end matters: without it the text would also be found inside
  // "--autoplay-levels".
  EXPECT_NE(juiceyard::UsageText().find("--autoplay "), std::string::npos);
  EXPECT_NE(juiceyard::UsageText().find("--autoplay-levels N"), std::string::npos);
}

// The word guide may follow as its own argument or after an equals sign, and must turn on both
// flags. The level count is given as a separate word here and with an equals sign in the test
// above.
TEST(AutoplayOptions, TheBotFollowsTheGuideWhenTold) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--autoplay", "guide", "--autoplay-levels", "3"},
                                                    std::vector<std::string>{"--autoplay=guide", "--headless"}}) {
    const auto parsed = ParseCommandLine(arguments);
    ASSERT_EQ(parsed.error, "") << arguments.front();
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_TRUE(parsed.options.autoplayGuide);
  }
  // Anything else after --autoplay is the next option, as before.
  EXPECT_NE(ParseCommandLine({"--autoplay", "guidance"}).error, "");
  EXPECT_NE(juiceyard::UsageText().find("--autoplay guide"), std::string::npos);
}

// Only the presence of an error is checked, not its wording. Each line's last argument is printed
// on failure to tell which one was let through.
TEST(AutoplayOptions, RefusesWhatMakesNoSense) {
  const std::vector<std::vector<std::string>> bad{{"--autoplay-levels", "2"},          // without the bot
                                                  {"--autoplay", "--autoplay-levels", "0"},
                                                  {"--autoplay", "--autoplay-levels", "two"},
                                                  {"--autoplay=yes"}};
  for (const auto& arguments : bad) {
    EXPECT_NE(ParseCommandLine(arguments).error, "") << arguments.back();
  }
}

}  // namespace
