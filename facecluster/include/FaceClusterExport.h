#pragma once

// The libraries are built with hidden symbols; only what is marked here is
// exported, so Dravolin and Quorvane loaded into one process keep their own
// inner state apart.
#define FACECLUSTER_EXPORT __attribute__((visibility("default")))
