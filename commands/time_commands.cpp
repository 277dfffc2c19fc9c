// Wait and the date and time parts of the host's current moment in the user's formats.
#include "commands/time_commands.h"

#include <cmath>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/date_time.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace time_commands {

namespace {

// Sets the variable the argument names (as written) to the current moment in `format`.
void SetDatePart(TRunContext& ctx, const std::string& argument, const std::string& format)
{
    // The clock is read anew on each call, so two parts fetched by separate commands can belong to
    // different moments: a date taken just before midnight and a time taken just after it do not
    // fit together.
    SetResult(ctx, argument, FormatDateTime(format, ctx.Host.Now(), ctx.Host.FormatSettings()));
}

} // namespace

int64_t WaitMillisecondsOf(std::string_view seconds)
{
    // Rounding happens before the range checks, so "0.0004" becomes 0 and "0.0625" (62.5 ms)
    // becomes 62.
    const double milliseconds = std::nearbyint(ReadLeadingFloat(seconds) * 1000.0);
    // Written as a negated comparison so that a NaN also ends here; it would fail both range
    // checks and reach the cast, where its conversion is undefined.
    if (!(milliseconds > 0)) return 0;
    // The limit is compared as a double because casting a value beyond int64_t is undefined.
    // "3000000" gives 3000000000 ms and is cut to 2147483647.
    if (milliseconds >= static_cast<double>(kLongestWaitMilliseconds)) return kLongestWaitMilliseconds;
    return static_cast<int64_t>(milliseconds);
}

void Wait(TRunContext& ctx, const std::string& argument, int32_t)
{
    ctx.Host.WaitMilliseconds(WaitMillisecondsOf(ctx.Resolve(argument)));
}

void GetDate(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "ddddd"); }
void GetTime(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "tt"); }
void Year(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "yyyy"); }
void Month(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "mm"); }
void Day(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "dd"); }
void Hour(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "hh"); }
// Minutes need "nn", since "mm" is what Month uses.
void Min(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "nn"); }
void Sec(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "ss"); }

void DayOfWeek(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The host counts weekdays from 0 for Sunday, so Saturday's 6 becomes 7.
    SetResult(ctx, argument, IntToStr(ctx.Host.Now().DayOfWeek + 1));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("WAI", Wait);
    dispatcher.Bind("GDT", GetDate);
    dispatcher.Bind("GTM", GetTime);
    dispatcher.Bind("YEA", Year);
    dispatcher.Bind("MON", Month);
    dispatcher.Bind("DAY", Day);
    dispatcher.Bind("DOW", DayOfWeek);
    dispatcher.Bind("HOU", Hour);
    dispatcher.Bind("MIN", Min);
    dispatcher.Bind("SEC", Sec);
}

} // namespace time_commands
