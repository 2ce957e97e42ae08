// faldune.xml, which the XScreenSaver settings GUI reads, agrees with the option
// table, and through it with the settings' table: a slider left at its default
// is left off the command line, so each default must be the program's own. It
// is written as the stock files of XScreenSaver are.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "x11/hack_options.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string attribute(const std::string& element, const std::string& name) {
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(element, match, pattern) ? match[1].str() : std::string("<missing>");
}

TEST(XScreenSaverXml, SlidersMatchTheOptionTable) {
    const std::string xml = readFile(FALDUNE_SOURCE_DIR "/x11/faldune.xml");
    ASSERT_FALSE(xml.empty());
    std::map<std::string, std::string> sliders;  // option name -> its element
    const std::regex numberElement("<number\\b[^>]*>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), numberElement); it != std::sregex_iterator(); ++it) {
        const std::string element = it->str();
        const std::string arg = attribute(element, "arg");
        std::smatch name;
        ASSERT_TRUE(std::regex_match(arg, name, std::regex("--([a-z-]+) %"))) << element;
        EXPECT_EQ(attribute(element, "type"), "slider") << element;
        sliders[name[1].str()] = element;
    }
    EXPECT_EQ(sliders.size(), static_cast<size_t>(kNumberOptionCount));
    for (const NumberOption& option : numberOptions) {
        SCOPED_TRACE(option.name);
        ASSERT_EQ(sliders.count(option.name), 1u);
        const std::string& element = sliders[option.name];
        EXPECT_EQ(attribute(element, "low"), std::to_string(option.low));
        EXPECT_EQ(attribute(element, "high"), std::to_string(option.high));
        EXPECT_EQ(attribute(element, "default"), std::to_string(option.defaultValue));
        EXPECT_NE(attribute(element, "_label"), "<missing>") << "the GUI would show the slider unnamed";
    }
}

TEST(XScreenSaverXml, NamesTheProgramAndItsFlags) {
    const std::string xml = readFile(FALDUNE_SOURCE_DIR "/x11/faldune.xml");
    // The GUI lists the hack under the product's name, as the build has it.
    EXPECT_NE(xml.find("<screensaver name=\"faldune\" _label=\"" FALDUNE_PRODUCT "\""), std::string::npos);
    const std::regex flag("arg-set=\"([^\"]*)\"");
    int flags = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), flag); it != std::sregex_iterator(); ++it) {
        std::vector<const char*> argv = {"faldune"};
        const std::string value = (*it)[1].str();
        argv.push_back(value.c_str());
        EXPECT_EQ(parseHackOptions(2, argv.data()).outcome, ParseOutcome::Run) << value;
        ++flags;
    }
    EXPECT_GE(flags, 1);  // the frame-rate display
}

// As every stock file in /usr/share/xscreensaver/config: the description ends
// with who wrote the hack and the year, here the licence's copyright year.
TEST(XScreenSaverXml, TheDescriptionEndsAsTheStockOnesDo) {
    const std::string xml = readFile(FALDUNE_SOURCE_DIR "/x11/faldune.xml");
    std::smatch year;
    const std::string licence = readFile(FALDUNE_SOURCE_DIR "/LICENSE");
    ASSERT_TRUE(std::regex_search(licence, year, std::regex(R"(Copyright \(c\) (\d{4}) The Faldune developers)")));
    std::smatch description;
    ASSERT_TRUE(std::regex_search(xml, description, std::regex(R"(<_description>\n([^<]*)\n  </_description>\n</screensaver>\n$)")));
    const std::string text = description[1].str();
    const std::string lastLine = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(lastLine, "Written by the Faldune developers; " + year[1].str() + ".");
    // The declared ISO-8859-1 holds for plain ASCII; the text has no markup and no stray "<".
    const auto other = std::find_if(xml.begin(), xml.end(), [](char c) { return c != '\n' && (c < ' ' || c > '~'); });
    EXPECT_EQ(other, xml.end()) << "byte " << (other - xml.begin());
}

}  // namespace
