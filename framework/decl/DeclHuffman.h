// The fixed Huffman code declaration texts are held in.
#ifndef VORN3_FRAMEWORK_DECL_DECLHUFFMAN_H
#define VORN3_FRAMEWORK_DECL_DECLHUFFMAN_H

class axCmdArgs;

// The one fixed Huffman code of all declaration texts, built from a table
// of byte frequencies measured on declaration text. The coded form never
// leaves memory.
namespace axDeclHuffman {

void SetupHuffman();
void Shutdown();
// Length of the longest code in bits.
int MaxBits();
// Codes the text into out; returns the number of bytes begun.
int HuffmanCompressText(const char *text, int textLength, unsigned char *out, int maxOutBytes);
// Decodes length bytes into out, which holds length + 1 bytes, and terminates it.
void DecompressText(char *out, int length, const unsigned char *in, int inLength);
// "listHuffmanFrequencies": the table as source text and the ratio reached so far.
void ListFrequencies_f(const axCmdArgs &args);

} // namespace axDeclHuffman

#endif
