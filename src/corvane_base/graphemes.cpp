#include "corvane_base/graphemes.hpp"

#include "corvane_base/invariant.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace corvane {
namespace {

/// This thread's iterator, pointed at `text`. Opening one costs far more than using it.
template <UBreakIteratorType Kind = UBRK_CHARACTER>
UBreakIterator* iterator_over(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local const icu::LocalUBreakIteratorPointer iterator(ubrk_open(Kind, "", nullptr, 0, &status));
    UText source = UTEXT_INITIALIZER;
    utext_openUTF8(&source, text.data(), static_cast<std::int64_t>(text.size()), &status);
    ubrk_setUText(iterator.getAlias(), &source, &status);
    utext_close(&source);
    invariant(U_SUCCESS(status), "the segmentation rules are available");
    return iterator.getAlias();
}

template <UBreakIteratorType Kind>
std::vector<std::string_view> segments(std::string_view text) {
    std::vector<std::string_view> pieces;
    UBreakIterator* iterator = iterator_over<Kind>(text);
    for (std::int32_t start = 0, end; (end = ubrk_next(iterator)) != UBRK_DONE; start = end)
        pieces.push_back(text.substr(start, end - start));
    return pieces;
}

} // namespace

std::vector<std::string_view> graphemes(std::string_view text) { return segments<UBRK_CHARACTER>(text); }

std::vector<std::string_view> word_segments(std::string_view text) { return segments<UBRK_WORD>(text); }

std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return ubrk_following(iterator_over(text), static_cast<std::int32_t>(offset));
}

std::size_t previous_grapheme_boundary(std::string_view text, std::size_t offset) {
    if (offset > text.size()) return text.size();
    const std::int32_t boundary = ubrk_preceding(iterator_over(text), static_cast<std::int32_t>(offset));
    return boundary == UBRK_DONE ? 0 : boundary;
}

} // namespace corvane
