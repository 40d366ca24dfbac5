#pragma once

// Dravolin: the CPU build of the face clustering library.
#define AL_PHOTO_CLUSTERING_CLASS alPhotoClusteringCPU
#include "alPhotoClusteringClass.inc"
#undef AL_PHOTO_CLUSTERING_CLASS
