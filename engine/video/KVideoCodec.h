// The Ogg, Theora and Vorbis libraries' state of one video: the sync layer, both streams and both
// decoders, each cleared only when it was made.
#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vorbis/codec.h>

#include <cstdint>

struct KVideoCodec {
  ogg_sync_state sync{};
  ogg_page page{};
  ogg_stream_state theoraStream{};
  ogg_stream_state vorbisStream{};
  theora_info theoraInfo{};
  theora_comment theoraComment{};
  theora_state theora{};
  vorbis_info vorbisInfo{};
  vorbis_comment vorbisComment{};
  vorbis_dsp_state vorbisDsp{};
  vorbis_block vorbisBlock{};
  std::int64_t soundGranule = 0;

  bool infoMade = false;
  bool theoraStreamMade = false;
  bool vorbisStreamMade = false;
  bool theoraReady = false;
  bool vorbisReady = false;

  KVideoCodec() { ogg_sync_init(&sync); }
  ~KVideoCodec() {
    clear();
    ogg_sync_clear(&sync);
  }
  KVideoCodec(const KVideoCodec&) = delete;
  KVideoCodec& operator=(const KVideoCodec&) = delete;

  void start() {
    clear();
    ogg_sync_reset(&sync);
    theora_info_init(&theoraInfo);
    theora_comment_init(&theoraComment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
    infoMade = true;
    soundGranule = 0;
  }

  // Forgets the sound stream and its decoder; the pictures go on.
  void dropSound() {
    if (vorbisStreamMade) ogg_stream_clear(&vorbisStream);
    if (vorbisReady) {
      vorbis_block_clear(&vorbisBlock);
      vorbis_dsp_clear(&vorbisDsp);
    }
    vorbisStreamMade = vorbisReady = false;
  }

  void clear() {
    if (theoraStreamMade) ogg_stream_clear(&theoraStream);
    dropSound();
    if (theoraReady) theora_clear(&theora);
    if (infoMade) {
      theora_comment_clear(&theoraComment);
      theora_info_clear(&theoraInfo);
      vorbis_comment_clear(&vorbisComment);
      vorbis_info_clear(&vorbisInfo);
    }
    infoMade = theoraStreamMade = vorbisStreamMade = theoraReady = vorbisReady = false;
    ogg_sync_reset(&sync);
  }
};
