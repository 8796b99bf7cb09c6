// Terminfo's parameterised strings (cup, setaf, ech and the like) expanded with their numbers, as
// the library's tparm expands them: the stack language of %p, %d, %c, %i, %{}, %'', arithmetic,
// comparisons, variables and %? %t %e %; conditions. A string whose parameters are strings (%s,
// %l) gets none: the renderer passes only numbers. The static variables (%PA ... %gZ) start at 0
// in each expansion, where the library keeps them from one to the next: usesStaticVariables
// tells such a string.
#pragma once

#include <string>

namespace screentools {

// `capability` with the numbers `parameters` (the first up to nine; the rest count as 0).
std::string expandParameters(const std::string& capability, const int* parameters, int count);

inline std::string expandParameters(const std::string& capability, int first) {
    return expandParameters(capability, &first, 1);
}
inline std::string expandParameters(const std::string& capability, int first, int second) {
    const int parameters[2] = {first, second};
    return expandParameters(capability, parameters, 2);
}

// Whether the expansion of `capability` depends on the ones before it (%gA ... %gZ).
bool usesStaticVariables(const std::string& capability);

} // namespace screentools
