// The pump of a run's network transfers: messages run while the network is waited for, and the run's
// stop request ends the transfer.
#pragma once

#include "interpreter/run_context.h"
#include "net/curl_transfer.h"

inline TTransferPump TransferPumpOf(TRunContext& ctx)
{
    return {[&ctx] { ctx.Host.ProcessMessages(); }, [&ctx] { return ctx.StopSeen(); }};
}
