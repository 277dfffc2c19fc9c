// TScriptTimes: a folder listed again only when its mark moved or it cannot be watched, once per refill at most.
#include "manager/main_window/script_times.h"

#include "interpreter/script_text.h"

const TScriptTimes::TKeptFolder& TScriptTimes::LookAt(const std::string& folder)
{
    auto kept = kept_.find(folder);
    if (kept != kept_.end() && lookedAt_.contains(folder)) return kept->second;
    lookedAt_.insert(folder);
    // The mark is taken before the listing: a change while the folder is read moves it for next time.
    const std::optional<TFolderMark> mark = reads_.Mark(folder);
    if (kept != kept_.end() && mark && kept->second.Mark == mark) return kept->second;
    TKeptFolder fresh{.Mark = mark, .Times = {}};
    for (TFileWritten& file : reads_.List(folder)) fresh.Times.emplace(UpperCase(file.Name), file.Written);
    return kept_.insert_or_assign(folder, std::move(fresh)).first->second;
}

std::optional<TDateTimeParts> TScriptTimes::Written(const std::string& folder, const std::string& fileName)
{
    if (!last_ || lastFolder_ != folder) {
        last_ = &LookAt(folder);
        lastFolder_ = folder;
    }
    const auto found = last_->Times.find(UpperCase(fileName));
    if (found == last_->Times.end()) return std::nullopt;
    return found->second;
}
