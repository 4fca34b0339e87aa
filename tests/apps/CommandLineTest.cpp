/*
 * Feeds argument lists straight to ParseCommandLine and checks the options and the error text it
 * returns, where an empty error means success.
 */
#include <gtest/gtest.h>

#include "CommandLine.hpp"

namespace {

using juiceyard::ParseCommandLine;

TEST(CommandLine, UnderstandsEveryOption) {
  // Covers both spellings of a value, "--seconds 2.5" as two arguments and "--frames=90" as one,
  // besides flags that take none.
  const auto parsed = ParseCommandLine({"--headless", "--seconds", "2.5", "--frames=90", "--data-dir", "/tmp/d",
                                        "--assets", "a", "--platform", "macos", "--seed", "7", "--dump-scene", "out.json",
                                        "--input-script", "walk.jsonl", "--record-input", "rec.jsonl", "--screenshot",
                                        "s.png", "--width", "800", "--height", "600", "--fullscreen", "--fixed-step"});
  // Fatal, because the dereferences below need options that a failed parse may leave unset.
  ASSERT_EQ(parsed.error, "");
  const auto& o = parsed.options;
  EXPECT_TRUE(o.headless && o.fullscreen && o.fixedStep);
  EXPECT_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.frames, 90);
  EXPECT_EQ(o.platform, "macos");
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.dataDir->string(), "/tmp/d");
  EXPECT_EQ(o.assets->string(), "a");
  EXPECT_EQ(o.inputScript->string(), "walk.jsonl");
  EXPECT_EQ(o.recordInput->string(), "rec.jsonl");
  EXPECT_EQ(o.dumpScene->string(), "out.json");
  EXPECT_EQ(o.screenshot->string(), "s.png");
}

TEST(CommandLine, RejectsWhatItDoesNotUnderstand) {
  // Unknown options, a missing value, unaccepted values, a value given to a flag, and a word that
  // belongs to no option.
  const std::vector<std::vector<std::string>> bad{
      {"--bogus"}, {"--seconds"}, {"--seconds", "soon"}, {"--seconds", "-1"}, {"--frames", "1.5"},
      {"--platform", "windows"}, {"--seed", "-3"}, {"--width", "10"}, {"--headless=yes"}, {"stray"}};
  for (const auto& arguments : bad) {
    EXPECT_NE(ParseCommandLine(arguments).error, "") << arguments[0];
  }
  EXPECT_EQ(ParseCommandLine({}).options.platform, "android") << "the start platform";
}

}  // namespace
