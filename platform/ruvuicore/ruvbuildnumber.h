#pragma once

// The build number of the RUV release these libraries belong to. Windows store it with their
// saved state, so a later release can tell which build wrote the state.
inline constexpr int kRUV_buildNum = 23636;
