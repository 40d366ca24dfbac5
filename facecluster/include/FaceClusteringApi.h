#pragma once

// A C entry point into each face clustering build, for a program that loads
// the library with dlopen instead of linking it (Quorvane is loaded only when
// the machine passes the GPU test, so that a machine without CUDA libraries
// still starts):
//
//   void *lib = dlopen("libQuorvane.so", RTLD_NOW | RTLD_LOCAL);
//   auto get = reinterpret_cast<FaceClusteringApiGetter>(dlsym(lib, "Quorvane_faceClusteringApi"));
//   const FaceClusteringApi *api = get ? get() : nullptr;
//   if (api && api->version == FACE_CLUSTERING_API_VERSION) { FaceClustering *c = api->create(); ... }
//
// Dravolin exports the same table as "Dravolin_faceClusteringApi". The
// functions never throw; standard containers cross as in the class interface
// (both sides share one C++ runtime).

#include "FaceClusterExport.h"
#include "picsInfo.h"

#include <map>
#include <vector>

#define FACE_CLUSTERING_API_VERSION 2

// An opaque clustering object (one object of the build's class).
struct FaceClustering;

struct FaceClusteringApi
{
    int version;
    // "alPhotoClusteringCPU" or "alPhotoClusteringGPU".
    const char *className;
    // Null only when memory runs out.
    FaceClustering *(*create)();
    void (*destroy)(FaceClustering *object);
    // The folder, with its trailing separator, that receives the avatars.
    void (*setAvatarDir)(FaceClustering *object, const char *dir);
    // photoClusteringByFace_v2 on the object, with a copy of it.
    void (*cluster)(FaceClustering *object, const std::vector<picsInfo *> *pics);
    // getclassifyResults into *out.
    void (*results)(FaceClustering *object, std::map<int, std::vector<picsInfo *>> *out);
    // faceDetection into *out: {left, top, width, height} per face.
    void (*detect)(FaceClustering *object, const char *path, std::vector<std::vector<int>> *out);
    // Since version 2. Callable from any thread while cluster runs: the
    // clustering stops after the photos in hand and gives no clusters. The
    // request holds until that run ends or the object is destroyed.
    void (*cancel)(FaceClustering *object);
};

using FaceClusteringApiGetter = const FaceClusteringApi *(*)();

extern "C" FACECLUSTER_EXPORT const FaceClusteringApi *Dravolin_faceClusteringApi();
extern "C" FACECLUSTER_EXPORT const FaceClusteringApi *Quorvane_faceClusteringApi();
