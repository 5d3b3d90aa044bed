// The inputs that once made the fuzz target find a fault, run again as GL programs: each must
// now run to its end with no sanitizer report, no fault in the command stream and nothing left
// behind. A fault ends the test's process with the fuzz target's own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl_script.h"

namespace {

std::vector<std::string> inputNames()
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(QUIRNDAL_FUZZ_INPUTS)) {
        return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(QUIRNDAL_FUZZ_INPUTS)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FuzzFinding : public testing::TestWithParam<std::string> {};

TEST_P(FuzzFinding, RunsCleanly)
{
    std::ifstream file(std::string(QUIRNDAL_FUZZ_INPUTS) + "/" + GetParam(), std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    runGLScript(bytes.data(), bytes.size());
}

std::string inputTestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

}  // namespace

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzFinding);
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzFinding, testing::ValuesIn(inputNames()), inputTestName);
