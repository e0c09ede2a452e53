#include "sdk/core/saved_data_text.h"

#include <algorithm>
#include <utility>


namespace Plumkin {

SavedDataText::Built SavedDataText::Build(InsertionOrderedMap& pairs) {
  const InsertionOrderedMap::Changes changes = pairs.TakeChanges();
  const std::size_t kept = starts_.empty() ? 0 : starts_.size() - 1;  // pairs in text_
  if (changes.everything || starts_.empty() || pairs.size() < kept) {
    text_ = saved_data_layout::WholeText(pairs, &starts_);
    checked_ = saved_data_layout::IsLaidOut(text_);
    return {text_, checked_};
  }

  std::vector<bool> fresh(pairs.size(), false);
  for (std::size_t i : changes.entries) fresh[i] = true;
  for (std::size_t i = kept; i < pairs.size(); ++i) fresh[i] = true;

  std::string text;
  text.reserve(text_.size() + 64 * (changes.entries.size() + 1));
  text = saved_data_layout::kHead;
  std::vector<std::size_t> starts;
  starts.reserve(pairs.size() + 1);
  bool checked = checked_;
  // Unchanged parts are copied a run at a time.
  std::size_t runFrom = 0;  // first pair of the run of unchanged ones not yet copied
  const auto copyRun = [&](std::size_t upTo) {
    if (runFrom >= upTo) return;
    const std::size_t from = starts_[runFrom];
    for (std::size_t i = runFrom; i < upTo; ++i) starts.push_back(text.size() + (starts_[i] - from));
    text.append(text_, from, starts_[upTo] - from);
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!fresh[i]) continue;
    copyRun(std::min(i, kept));
    runFrom = i + 1;
    const std::size_t at = text.size();
    starts.push_back(at);
    const auto& [key, value] = pairs.entries()[i];
    saved_data_layout::AppendPair(text, i, key, value);
    checked = checked && saved_data_layout::IsPairPart(std::string_view(text).substr(at), i);
  }
  copyRun(kept);
  starts.push_back(text.size());
  text += saved_data_layout::kTail;
  text_ = text;
  starts_ = std::move(starts);
  checked_ = checked;
  return {std::move(text), checked};
}

}  // namespace Plumkin
