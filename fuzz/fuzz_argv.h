#pragma once
// A fuzz input as a command line: argv[0] is the program's name, and the bytes
// split at each zero byte give argv[1..]. The strings live as long as the object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzArgv {
public:
    FuzzArgv(const char* program, const std::uint8_t* data, std::size_t size) : words_(1, program) {
        std::string word;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0) {
                words_.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(data[i]);
            }
        }
        if (!word.empty()) words_.push_back(word);
        for (const std::string& each : words_) pointers_.push_back(each.c_str());
    }
    int argc() const { return static_cast<int>(pointers_.size()); }
    const char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<const char*> pointers_;
};
