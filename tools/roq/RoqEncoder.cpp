// The "roq" command and its frame loop: the parameter file names each
// frame's picture, the codec codes it, and a picture shown again for one
// frame becomes a repeat chunk.
#include "tools/roq/RoqEncoder.h"

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "platform/Sys.h"

axRoqEncoder *roqEncoder = nullptr;

axRoqEncoder::~axRoqEncoder() {
	closeFile();
	delete codec;
	delete params;
	delete image;
}

void axRoqEncoder::setStream(axRoqCodec *newCodec, axRoqParams *newParams, axRoqImage *newImage, int frames) {
	if (codec != newCodec) {
		delete codec;
	}
	if (params != newParams) {
		delete params;
	}
	if (image != newImage) {
		delete image;
	}
	codec = newCodec;
	params = newParams;
	image = newImage;
	numFrames = frames;
	numQuadCels = image ? RoQ_NumQuadCels(image->getWidth(), image->getHeight()) : 0;
}

void axRoqEncoder::loadAndDisplayImage(const char *name) {
	const int streamWidth = image ? image->getWidth() : 0;
	const int streamHeight = image ? image->getHeight() : 0;
	delete image;
	image = nullptr;
	axLib::common->Printf("loadAndDisplayImage: %s\n", name);
	currentFile = name;
	image = new axRoqImage;
	image->load(name);
	const int w = image->getWidth();
	const int h = image->getHeight();
	// The cells and reconstructions are sized by the first picture.
	if (w < 16 || h < 16) {
		axLib::common->Error("roqvq: image %s is smaller than 16 x 16\n", name);
	}
	if (streamWidth && (w != streamWidth || h != streamHeight)) {
		axLib::common->Error("roqvq: image %s is %d x %d, the stream is %d x %d\n", name, w, h, streamWidth,
			streamHeight);
	}
	numQuadCels = RoQ_NumQuadCels(w, h);
	if (!quietMode) {
		axLib::common->Printf("loadAndDisplayImage: %dx%d\n", w, h);
	}
}

void axRoqEncoder::encodeStream(const char *paramFile) {
	codec = new axRoqCodec;
	params = new axRoqParams;
	params->initFromFile(paramFile);
	if (params->NumberOfFrames() == 0) {
		return;
	}
	initRoQFile(params->RoqFilename());
	numFrames = params->NumberOfFrames();
	if (params->NoAlpha()) {
		axLib::common->Printf("encodeStream: eluding alpha\n");
	}

	axStr last;
	axStr current = params->GetNextImageFilename();
	axStr next;
	if (params->MoreFrames()) {
		next = params->GetNextImageFilename();
	}
	for (int frame = 1; frame <= numFrames; frame++) {
		loadAndDisplayImage(current.Text());
		if (frame != 1 && current == last && current != next) {
			writeRepeatFrame();
		} else {
			codec->sparseEncode();
		}
		last = current;
		current = next;
		if (params->MoreFrames()) {
			next = params->GetNextImageFilename();
		}
		if (session) {
			session->UpdateScreen(true);
		}
	}
	closeRoQFile();
}

void RoQFileEncode_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("Usage: roq <paramfile>\n");
		return;
	}
	delete roqEncoder;
	roqEncoder = new axRoqEncoder;
	const uint32_t start = axLib::sys->GetMilliseconds();
	{
		// The output is closed however the command ends; closed while an
		// error unwinds the encode, the unfinished video is dropped and an
		// older one of its name stays.
		struct closer_t {
			~closer_t() {
				if (roqEncoder) {
					roqEncoder->closeRoQFile();
				}
			}
		} closer;
		roqEncoder->encodeStream(args.Argv(1));
	}
	const uint32_t end = axLib::sys->GetMilliseconds();
	axLib::common->Printf("total encoding time: %i second\n", static_cast<int>((end - start) / 1000));
}

void RoQ_Shutdown() {
	delete roqEncoder;
	roqEncoder = nullptr;
}
