#include "terminfo_parameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace screentools {

namespace {

const int kParameterCount = 9;

// The evaluation's stack of numbers; an empty one gives 0, as the library's does.
class Stack {
  public:
    void push(int value) { values_.push_back(value); }
    int pop() {
        if (values_.empty()) {
            return 0;
        }
        const int value = values_.back();
        values_.pop_back();
        return value;
    }

  private:
    std::vector<int> values_;
};

// Past the part of a condition that is not taken: from just after %t to its %e or %; (with
// `toEnd`, from an %e to the %;), nested conditions skipped whole. Answers where to go on.
size_t skipPart(const std::string& text, size_t at, bool toEnd) {
    int depth = 0;
    while (at < text.size()) {
        if (text[at] != '%' || at + 1 >= text.size()) {
            ++at;
            continue;
        }
        const char code = text[at + 1];
        at += 2;
        if (code == '?') {
            ++depth;
        } else if (code == ';') {
            if (depth == 0) {
                return at;
            }
            --depth;
        } else if (code == 'e' && depth == 0 && !toEnd) {
            return at;
        }
    }
    return at;
}

// A printf conversion of terminfo's (%d, %2d, %02x, %:-3d ...) from `at`, just after the '%':
// its printf form in `conversion` ("%s" for a string's), and the position after it; 0 when there is
// none there.
size_t readConversion(const std::string& text, size_t at, std::string& conversion) {
    conversion = "%";
    if (at < text.size() && text[at] == ':') {
        ++at;
        while (at < text.size() && std::strchr("-+# ", text[at]) != nullptr) {
            conversion += text[at++];
        }
    } else {
        while (at < text.size() && (text[at] == '#' || text[at] == ' ')) {
            conversion += text[at++];
        }
    }
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
        conversion += text[at++];
    }
    if (at >= text.size() || std::strchr("doxXs", text[at]) == nullptr) {
        return 0;
    }
    conversion += text[at];
    return at + 1;
}

void appendFormatted(std::string& out, const std::string& conversion, int value) {
    if (conversion.back() == 's') {
        return; // a string parameter: none is passed
    }
    char formatted[64];
    const int length = std::snprintf(formatted, sizeof formatted, conversion.c_str(), value);
    if (length > 0) {
        out.append(formatted, std::min<size_t>(static_cast<size_t>(length), sizeof formatted - 1));
    }
}

int binary(char operation, int a, int b) {
    switch (operation) {
    case '+':
        return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
    case '-':
        return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
    case '*':
        return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
    case '/':
        return b == 0 || (a == -2147483647 - 1 && b == -1) ? 0 : a / b;
    case 'm':
        return b == 0 || b == -1 ? 0 : a % b;
    case '&':
        return a & b;
    case '|':
        return a | b;
    case '^':
        return a ^ b;
    case '=':
        return a == b;
    case '>':
        return a > b;
    case '<':
        return a < b;
    case 'A':
        return a && b;
    case 'O':
        return a || b;
    default:
        return 0;
    }
}

} // namespace

std::string expandParameters(const std::string& text, const int* given, int count) {
    int parameters[kParameterCount] = {};
    for (int i = 0; i < count && i < kParameterCount; ++i) {
        parameters[i] = given[i];
    }
    int dynamicVariables[26] = {}, staticVariables[26] = {};
    Stack stack;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c != '%' || at + 1 >= text.size()) {
            out += c;
            ++at;
            continue;
        }
        const char code = text[at + 1];
        at += 2;
        switch (code) {
        case '%':
            out += '%';
            break;
        case 'c': {
            // A 0 cannot go out in a string: the library sends 0200 instead; a larger number
            // whose low byte is 0 does give a NUL, which ends the library's string there.
            const int value = stack.pop();
            out += value == 0 ? '\200' : static_cast<char>(value);
            break;
        }
        case 'p':
            if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
                stack.push(parameters[text[at] - '1']);
                ++at;
            }
            break;
        case 'P':
        case 'g':
            if (at < text.size()) {
                const char name = text[at++];
                int* variable = name >= 'a' && name <= 'z'   ? &dynamicVariables[name - 'a']
                                : name >= 'A' && name <= 'Z' ? &staticVariables[name - 'A']
                                                             : nullptr;
                if (variable != nullptr && code == 'P') {
                    *variable = stack.pop();
                } else if (variable != nullptr) {
                    stack.push(*variable);
                }
            }
            break;
        case '\'':
            if (at < text.size()) {
                stack.push(static_cast<unsigned char>(text[at]));
                at = text.find('\'', at + 1);
                at = at == std::string::npos ? text.size() : at + 1;
            }
            break;
        case '{': {
            int value = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                value = value * 10 + (text[at++] - '0');
            }
            if (at < text.size() && text[at] == '}') {
                ++at;
            }
            stack.push(value);
            break;
        }
        case 'l':
            stack.pop();
            stack.push(0); // the length of a string parameter: none is passed
            break;
        case '!':
            stack.push(!stack.pop());
            break;
        case '~':
            stack.push(~stack.pop());
            break;
        case 'i':
            ++parameters[0];
            ++parameters[1];
            break;
        case '?':
        case ';':
            break;
        case 't':
            if (stack.pop() == 0) {
                at = skipPart(text, at, false);
            }
            break;
        case 'e':
            // Reached at the end of a part that was taken: the rest of the condition is not.
            at = skipPart(text, at, true);
            break;
        default:
            if (code != '\0' && std::strchr("+-*/m&|^=><AO", code) != nullptr) {
                const int b = stack.pop();
                const int a = stack.pop();
                stack.push(binary(code, a, b));
            } else {
                std::string conversion;
                if (const size_t after = readConversion(text, at - 1, conversion); after != 0) {
                    appendFormatted(out, conversion, stack.pop());
                    at = after;
                }
            }
            break;
        }
    }
    return out;
}

bool usesStaticVariables(const std::string& capability) {
    for (size_t at = capability.find("%g"); at != std::string::npos;
         at = capability.find("%g", at + 2)) {
        if (at + 2 < capability.size() && capability[at + 2] >= 'A' && capability[at + 2] <= 'Z') {
            return true;
        }
    }
    return false;
}

} // namespace screentools
