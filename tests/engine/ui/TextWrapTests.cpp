// Wrapped overlay text: a line too wide for its rectangle breaks at spaces, every line then fits,
// no word is lost or split, and text that fits (or has no space to break at) is left as it is.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/ui/draw/OverlayPainter.hpp"

namespace engine {
namespace {

class TextWrapTest : public ::testing::Test {
 protected:
  // The order is fixed: the font atlas belongs to the ImGui context, and its glyphs can be
  // measured only after it is built. No window or renderer is needed for that.
  void SetUp() override {
    ImGui::CreateContext();
    font = ImGui::GetIO().Fonts->AddFontDefault();
    ImGui::GetIO().Fonts->Build();
  }
  void TearDown() override { ImGui::DestroyContext(); }
  // Measures without a width limit or wrapping of its own, at the same size the wrapping is asked
  // to use, so the two agree on what fits.
  float Width(const std::string& line) const { return font->CalcTextSizeA(kSize, FLT_MAX, 0.0f, line.c_str()).x; }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Puts one space after each word whatever separated them before. Two texts that differ only in
  // where their lines break therefore compare equal, while a lost, split or reordered word does
  // not.
  static std::string Words(const std::string& text) {
    std::stringstream in(text);
    std::string all, word;
    while (in >> word) all += word + " ";
    return all;
  }

  static constexpr float kSize = 13.0f;
  ImFont* font = nullptr;
};

TEST_F(TextWrapTest, WideLinesBreakAtSpacesAndEveryLineFits) {
  const std::string phrase = "Bring the oranges to the press";
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::size_t lines;
  };
  // Widths are measured from the font and not written as numbers, with one pixel to spare where a
  // line should just fit. At 0.7 of the width, about 21 of the phrase's 30 equally wide characters
  // fit, so it breaks after "Bring the oranges to".
  const Case cases[] = {
      {"fits: unchanged", phrase, Width(phrase) + 1.0f, 1},
      {"a little too wide: two lines", phrase, Width(phrase) * 0.7f, 2},
      {"narrow: three lines", phrase, Width("the oranges to") + 1.0f, 3},
      {"an explicit break is kept", "You earned 24\nNext: Level 2", Width("Next: Level 2") + 1.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wrapped = OverlayPainter::WrapAtSpaces(c.text, font, kSize, c.width);
    const std::vector<std::string> lines = Lines(wrapped);
    EXPECT_EQ(lines.size(), c.lines) << wrapped;
    for (const std::string& line : lines) {
      EXPECT_LE(Width(line), c.width) << "\"" << line << "\"";
      // The space at which a line breaks has to be dropped, not left hanging on either side, or
      // centred and right-aligned lines would sit slightly off.
      EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' ')) << "\"" << line << "\"";
    }
    EXPECT_EQ(Words(wrapped), Words(c.text));
  }
}

TEST_F(TextWrapTest, AWordWiderThanTheRectangleStaysWhole) {
  // Room for six characters. The long word overflows rather than being cut, and "go here" has
  // seven, so those two words part as well.
  const std::string wrapped = OverlayPainter::WrapAtSpaces("pomegranates go here", font, kSize, Width("pomegr"));
  EXPECT_EQ(Lines(wrapped), (std::vector<std::string>{"pomegranates", "go", "here"}));
  EXPECT_EQ(OverlayPainter::WrapAtSpaces("pomegranates", font, kSize, 5.0f), "pomegranates");
}

}  // namespace
}  // namespace engine
