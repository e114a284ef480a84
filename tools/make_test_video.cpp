// Writes small Ogg videos (Theora pictures, Vorbis sound or both) whose content the video tests
// can recognise: the top half of frame k is grey, 20 + 20 (k % 10) on the left and 20 + 20 (k / 10)
// on the right; the bottom half holds four colour bars (red, green, blue, white), or with --alpha
// white on the left and black on the right.
//
//   make_test_video OUT [--size WxH] [--offset X Y] [--fps N/D] [--frames N] [--sound CH RATE]
//                       [--no-video] [--alpha]
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Theora frame dimensions must be multiples of this.
constexpr int kMacroBlock = 16;
// The top of Theora's quality scale, which runs from 0 to 63, so that the flat test colours
// survive coding closely.
constexpr int kTheoraQuality = 63;
constexpr float kVorbisQuality = 0.0F;
constexpr double kToneHz = 440.0;
constexpr float kToneLevel = 0.5F;
// The streams share one Ogg file, and a reader tells their pages apart by serial number, so the
// two must differ.
constexpr std::uint32_t kTheoraSerial = 0x7E0;
constexpr std::uint32_t kVorbisSerial = 0x50D;

// The defaults give ten frames at 10 frames a second, one second without sound. Zero channels
// means no sound stream, and that test is repeated throughout Writer.
struct Options {
  std::string out;
  int width = 32;
  int height = 24;
  int offsetX = 0;
  int offsetY = 0;
  unsigned fpsNumerator = 10;
  unsigned fpsDenominator = 1;
  int frames = 10;
  int channels = 0;
  int rate = 0;
  bool video = true;
  bool alpha = false;
};

struct Rgb {
  int r, g, b;
};

struct Yuv {
  unsigned char y, u, v;
};

// Studio-range Y'CbCr with the ITU-R 601 weights, the inverse of the player's conversion.
Yuv toYuv(Rgb c) {
  // White gives y = 1 and stores as 235, 128, 128; black gives 16, 128, 128. The red bar (200, 40,
  // 40) comes out as 91, 104, 198.
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double y = 0.299 * r + 0.587 * g + 0.114 * b;
  const double u = (b - y) / 1.772, v = (r - y) / 1.402;
  auto clamp = [](double x) {
    return static_cast<unsigned char>(std::clamp(static_cast<int>(std::lround(x)), 0, 255));
  };
  return {clamp(16 + 219 * y), clamp(128 + 224 * u), clamp(128 + 224 * v)};
}

// Theora codes whole macro blocks; the picture window sits inside them.
int codedSize(int offset, int size) {
  // Rounds the far edge of the window up to a whole block: offset 4 and size 32 give 51 / 16 = 3
  // blocks, so 48.
  return (offset + size + kMacroBlock - 1) / kMacroBlock * kMacroBlock;
}

constexpr int kFramesPerGreyStep = 10;
// Frame 37 shows greyOf(7) = 160 on the left and greyOf(3) = 80 on the right, so the two greys
// together tell the frame number.
int greyOf(int count) { return 20 + 20 * count; }

// The colour at a position of the picture (x, y inside the picture window).
Rgb patternAt(const Options& o, int frame, int x, int y) {
  if (y < o.height / 2) {
    const int g =
        x < o.width / 2 ? greyOf(frame % kFramesPerGreyStep) : greyOf(frame / kFramesPerGreyStep);
    return {g, g, g};
  }
  if (o.alpha) return x < o.width / 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  static constexpr Rgb kBars[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 220}};
  // The bar width is rounded down to an even number because colour is stored once for every two
  // columns. Width 30 gives bars of 6, and the last one takes columns 18 to 29 through the min.
  // The max keeps widths below 8 from dividing by zero.
  const int bar = std::min(3, x / std::max(2, (o.width / 4) & ~1));
  return kBars[bar];
}

void writePage(std::FILE* file, const ogg_page& page) {
  std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
  std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
}

// A finished page with its play time, kept so that pages of both streams can be sorted before
// writing.
struct TimedPage {
  double time;
  std::string bytes;
};

// Moves the pages that are ready from a stream into the list. Without flush, libogg hands out a
// page only once enough data has gathered; with flush, it also gives up the partly filled rest.
// The context must be the encoder state that timeOf expects.
void collectPages(ogg_stream_state& stream, std::vector<TimedPage>& pages, bool flush,
                  double (*timeOf)(void*, ogg_int64_t), void* context) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    // A page on which no packet ends has granule position -1 and so no time of its own. It takes
    // the time of the page collected before it, which keeps it behind that page in the stable
    // sort.
    const double time =
        granule >= 0 ? timeOf(context, granule) : (pages.empty() ? 0.0 : pages.back().time);
    // The page points into the stream's own buffers, which later calls reuse, so the bytes are
    // copied.
    std::string bytes(reinterpret_cast<const char*>(page.header),
                      static_cast<std::size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    pages.push_back({time, std::move(bytes)});
  }
}

double theoraTime(void* encoder, ogg_int64_t granule) { return th_granule_time(encoder, granule); }
double vorbisTime(void* dsp, ogg_int64_t granule) {
  return vorbis_granule_time(static_cast<vorbis_dsp_state*>(dsp), granule);
}

bool parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // True when n values still follow the option. An option short of values matches no branch and
    // ends in the final else, which rejects the command line.
    auto more = [&](int n) { return i + n < argc; };
    if (a == "--size" && more(1)) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
    } else if (a == "--offset" && more(2)) {
      o.offsetX = std::atoi(argv[++i]);
      o.offsetY = std::atoi(argv[++i]);
    } else if (a == "--fps" && more(1)) {
      if (std::sscanf(argv[++i], "%u/%u", &o.fpsNumerator, &o.fpsDenominator) != 2) return false;
    } else if (a == "--frames" && more(1)) {
      o.frames = std::atoi(argv[++i]);
    } else if (a == "--sound" && more(2)) {
      o.channels = std::atoi(argv[++i]);
      o.rate = std::atoi(argv[++i]);
    } else if (a == "--no-video") {
      o.video = false;
    } else if (a == "--alpha") {
      o.alpha = true;
    } else {
      return false;
    }
  }
  // At least one stream must remain, so --no-video is accepted only together with --sound. Frames
  // and rate are checked even then, because they set the length of the sound.
  return o.width > 0 && o.height > 0 && o.offsetX >= 0 && o.offsetY >= 0 && o.frames > 0 &&
         o.fpsNumerator > 0 && o.fpsDenominator > 0 && (o.video || o.channels > 0);
}

// Encodes both streams into memory and writes them interleaved by time. The options are held by
// reference and must outlive the writer.
class Writer {
 public:
  explicit Writer(const Options& o) : mOptions(o) {}
  ~Writer() {
    if (mEncoder) th_encode_free(mEncoder);
    if (mOptions.video) ogg_stream_clear(&mTheoraStream);
    if (mOptions.channels > 0) {
      ogg_stream_clear(&mVorbisStream);
      // The block and the analysis state are cleared before the vorbis_info they were set up with.
      vorbis_block_clear(&mBlock);
      vorbis_dsp_clear(&mDsp);
      vorbis_comment_clear(&mComment);
      vorbis_info_clear(&mInfo);
    }
  }

  bool run(std::FILE* file) {
    // Both encoders start before the first byte is written, so a refused setting leaves the file
    // empty.
    if (mOptions.video && !startTheora()) return false;
    if (mOptions.channels > 0 && !startVorbis()) return false;
    writeHeaders(file);
    if (mOptions.video) encodeFrames();
    if (mOptions.channels > 0) encodeSound();
    // Sound is encoded after all the pictures, so the pages arrive as two separate runs. The sort
    // interleaves them by time, and being stable it keeps the order of pages with equal times.
    std::stable_sort(mPages.begin(), mPages.end(),
                     [](const TimedPage& a, const TimedPage& b) { return a.time < b.time; });
    for (const TimedPage& page : mPages) std::fwrite(page.bytes.data(), 1, page.bytes.size(), file);
    return true;
  }

 private:
  bool startTheora() {
    const Options& o = mOptions;
    th_info info;
    th_info_init(&info);
    // The coded frame is larger than the picture, which is a window at the given offset.
    // encodeFrames() computes the same size for its planes, and the two must agree.
    info.frame_width = static_cast<ogg_uint32_t>(codedSize(o.offsetX, o.width));
    info.frame_height = static_cast<ogg_uint32_t>(codedSize(o.offsetY, o.height));
    info.pic_width = static_cast<ogg_uint32_t>(o.width);
    info.pic_height = static_cast<ogg_uint32_t>(o.height);
    info.pic_x = static_cast<ogg_uint32_t>(o.offsetX);
    info.pic_y = static_cast<ogg_uint32_t>(o.offsetY);
    info.fps_numerator = o.fpsNumerator;
    info.fps_denominator = o.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the encoder works from the quality setting instead.
    info.target_bitrate = 0;
    info.quality = kTheoraQuality;
    mEncoder = th_encode_alloc(&info);
    // The encoder has its own copy of the settings by now, so they can go even when the allocation
    // failed.
    th_info_clear(&info);
    if (!mEncoder) return false;
    ogg_stream_init(&mTheoraStream, static_cast<int>(kTheoraSerial));
    return true;
  }

  bool startVorbis() {
    const Options& o = mOptions;
    vorbis_info_init(&mInfo);
    if (vorbis_encode_init_vbr(&mInfo, o.channels, o.rate, kVorbisQuality) != 0) return false;
    vorbis_comment_init(&mComment);
    // The order matters: the analysis state is built from the finished info, and the block from
    // the analysis state.
    vorbis_analysis_init(&mDsp, &mInfo);
    vorbis_block_init(&mDsp, &mBlock);
    ogg_stream_init(&mVorbisStream, static_cast<int>(kVorbisSerial));
    return true;
  }

  // Every stream's first page, then the rest of the headers, each stream on pages of its own.
  void writeHeaders(std::FILE* file) {
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    std::vector<ogg_packet> theoraHeaders;
    if (mOptions.video) {
      bool first = true;
      // Gives one header packet a call and 0 when none are left. This has to happen before the
      // first frame goes in.
      while (th_encode_flushheader(mEncoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&mTheoraStream, &packet);
        // Flushing after the first packet puts the identification header alone on its page. Ogg
        // wants these opening pages of all streams ahead of any other page, so the remaining
        // headers wait until the sound stream has opened too.
        if (first && ogg_stream_flush(&mTheoraStream, &page)) writePage(file, page);
        first = false;
      }
    }
    if (mOptions.channels > 0) {
      ogg_packet header, commentHeader, codebooks;
      vorbis_analysis_headerout(&mDsp, &mComment, &header, &commentHeader, &codebooks);
      ogg_stream_packetin(&mVorbisStream, &header);
      // The same rule for sound: only the first of the three Vorbis headers is flushed here.
      if (ogg_stream_flush(&mVorbisStream, &page)) writePage(file, page);
      ogg_stream_packetin(&mVorbisStream, &commentHeader);
      ogg_stream_packetin(&mVorbisStream, &codebooks);
    }
    if (mOptions.video)
      while (ogg_stream_flush(&mTheoraStream, &page)) writePage(file, page);
    // Emptying the streams now makes the first coded data start on a fresh page.
    if (mOptions.channels > 0)
      while (ogg_stream_flush(&mVorbisStream, &page)) writePage(file, page);
    th_comment_clear(&comment);
  }

  void encodeFrames() {
    const Options& o = mOptions;
    const int fw = codedSize(o.offsetX, o.width), fh = codedSize(o.offsetY, o.height);
    std::vector<unsigned char> y(static_cast<std::size_t>(fw * fh));
    // With 4:2:0 colour, one u and one v sample serve a 2 by 2 group of pixels, so each plane is a
    // quarter of the luma size.
    std::vector<unsigned char> u(static_cast<std::size_t>(fw * fh / 4)), v(u.size());
    for (int k = 0; k < o.frames; ++k) {
      // The area around the picture window stays a neutral grey in all three planes.
      std::fill(y.begin(), y.end(), 128);
      std::fill(u.begin(), u.end(), 128);
      std::fill(v.begin(), v.end(), 128);
      for (int row = 0; row < o.height; ++row)
        for (int col = 0; col < o.width; ++col) {
          const Yuv c = toYuv(patternAt(o, k, col, row));
          const int fx = col + o.offsetX, fy = row + o.offsetY;
          y[static_cast<std::size_t>(fy * fw + fx)] = c.y;
          // The top left pixel of each 2 by 2 group supplies its colour. In a frame 32 wide, the
          // pixel at (6, 4) goes to luma 4 * 32 + 6 = 134 and chroma 2 * 16 + 3 = 35.
          if (fx % 2 == 0 && fy % 2 == 0) {
            const auto at = static_cast<std::size_t>(fy / 2 * (fw / 2) + fx / 2);
            u[at] = c.u;
            v[at] = c.v;
          }
        }
      th_ycbcr_buffer buffer;
      // Each plane is given as width, height, stride and data; the rows are packed, so the stride
      // equals the width.
      buffer[0] = {fw, fh, fw, y.data()};
      buffer[1] = {fw / 2, fh / 2, fw / 2, u.data()};
      buffer[2] = {fw / 2, fh / 2, fw / 2, v.data()};
      th_encode_ycbcr_in(mEncoder, buffer);
      ogg_packet packet;
      // The packets of a frame must be drained before the next one goes in. The second argument is
      // true on the last frame, which lets the encoder mark the end of the stream.
      while (th_encode_packetout(mEncoder, k + 1 == o.frames, &packet) > 0)
        ogg_stream_packetin(&mTheoraStream, &packet);
      collectPages(mTheoraStream, mPages, false, theoraTime, mEncoder);
    }
    // Brings out the last page, which may be only partly filled.
    collectPages(mTheoraStream, mPages, true, theoraTime, mEncoder);
  }

  void encodeSound() {
    const Options& o = mOptions;
    // The sound lasts as long as the pictures would: 10 frames at 10/1 and a rate of 44100 give
    // 44100 samples for each channel, sent as 43 blocks of 1024 and one of 68.
    const auto total = static_cast<long>(static_cast<double>(o.frames) * o.fpsDenominator /
                                         o.fpsNumerator * o.rate);
    constexpr long kStep = 1024;
    for (long done = 0; done < total; done += kStep) {
      const long n = std::min(kStep, total - done);
      float** buffer = vorbis_analysis_buffer(&mDsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // The phase comes from the position in the whole sound, not in the block, so the tone runs
        // on without clicks at block edges. All channels carry the same samples.
        const float s =
            kToneLevel *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz * (done + i) / o.rate));
        for (int c = 0; c < o.channels; ++c) buffer[c][i] = s;
      }
      vorbis_analysis_wrote(&mDsp, static_cast<int>(n));
      drainVorbis(false);
    }
    // Writing zero samples tells Vorbis that the sound has ended; the drain after it then fetches
    // the final blocks and flushes the last page.
    vorbis_analysis_wrote(&mDsp, 0);
    drainVorbis(true);
  }

  // Passes on whatever the encoder has ready, which may be nothing after a small write because it
  // works on overlapping blocks.
  void drainVorbis(bool last) {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
      // No packet is requested here, since the bitrate manager in the next two calls delivers it.
      vorbis_analysis(&mBlock, nullptr);
      vorbis_bitrate_addblock(&mBlock);
      while (vorbis_bitrate_flushpacket(&mDsp, &packet))
        ogg_stream_packetin(&mVorbisStream, &packet);
    }
    collectPages(mVorbisStream, mPages, last, vorbisTime, &mDsp);
  }

  const Options& mOptions;
  th_enc_ctx* mEncoder = nullptr;
  ogg_stream_state mTheoraStream{};
  ogg_stream_state mVorbisStream{};
  vorbis_info mInfo{};
  vorbis_comment mComment{};
  vorbis_dsp_state mDsp{};
  vorbis_block mBlock{};
  // Holds coded pages only; writeHeaders() sends its pages straight to the file, so sorting cannot
  // move them.
  std::vector<TimedPage> mPages;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: make_test_video OUT [--size WxH] [--offset X Y] [--fps N/D] [--frames N]"
                 " [--sound CHANNELS RATE] [--no-video] [--alpha]\n");
    return 2;
  }
  std::FILE* file = std::fopen(options.out.c_str(), "wb");
  if (!file) {
    std::perror(options.out.c_str());
    return 1;
  }
  Writer writer(options);
  const bool ok = writer.run(file);
  // fclose comes first in the test so that the file is closed on both outcomes, and its result
  // also reports data that could not be written out at the end.
  if (std::fclose(file) != 0 || !ok) {
    std::fprintf(stderr, "make_test_video: could not encode %s\n", options.out.c_str());
    // A partial video is removed so that nothing takes it for a finished one.
    std::remove(options.out.c_str());
    return 1;
  }
  return 0;
}
