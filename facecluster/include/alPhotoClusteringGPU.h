#pragma once

// Quorvane: the GPU build of the face clustering library (its descriptor
// network runs on CUDA when the library was built against a CUDA-enabled dlib).
#define AL_PHOTO_CLUSTERING_CLASS alPhotoClusteringGPU
#include "alPhotoClusteringClass.inc"
#undef AL_PHOTO_CLUSTERING_CLASS

// The NVIDIA convention that asks a hybrid-graphics driver for the discrete
// GPU; nothing reads it.
extern "C" FACECLUSTER_EXPORT int NvOptimusEnablementCuda;
