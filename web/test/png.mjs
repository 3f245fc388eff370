// Screenshots compared with a tolerance: a small PNG reader (8 bits a channel, as browsers write
// them) and a comparison that says how much differs and where.
import { inflateSync } from 'node:zlib';

/// { width, height, rgba } of a non-interlaced 8-bit greyscale, RGB or RGBA PNG.
export function readPng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), kind = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); depth = data[8]; type = data[9]; interlace = data[12];
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG of depth ${depth}, type ${type}, interlace ${interlace}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4, s = x * channels;
      if (channels <= 2) { rgba[o] = rgba[o + 1] = rgba[o + 2] = line[s]; rgba[o + 3] = channels === 2 ? line[s + 1] : 255; }
      else { rgba[o] = line[s]; rgba[o + 1] = line[s + 1]; rgba[o + 2] = line[s + 2]; rgba[o + 3] = channels === 4 ? line[s + 3] : 255; }
    }
    [prev, line] = [line, prev];
  }
  return { width, height, rgba };
}

/// Compares two pictures of one size: a pixel differs when a channel is off by more than
/// `tolerance`. Returns the share of pixels that differ overall and in each cell of a
/// `cols` x `rows` grid (row by row from the top left), so that a report can say where.
export function comparePictures(a, b, { tolerance = 32, cols = 4, rows = 3 } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sameSize: false, differ: 1, cells: [], size: [`${a.width}x${a.height}`, `${b.width}x${b.height}`] };
  }
  const cells = new Array(cols * rows).fill(0), counts = new Array(cols * rows).fill(0);
  let differ = 0;
  for (let y = 0; y < a.height; ++y) {
    const row = Math.min(rows - 1, Math.floor((y * rows) / a.height));
    for (let x = 0; x < a.width; ++x) {
      const cell = row * cols + Math.min(cols - 1, Math.floor((x * cols) / a.width)), o = (y * a.width + x) * 4;
      counts[cell]++;
      if (Math.abs(a.rgba[o] - b.rgba[o]) > tolerance || Math.abs(a.rgba[o + 1] - b.rgba[o + 1]) > tolerance ||
          Math.abs(a.rgba[o + 2] - b.rgba[o + 2]) > tolerance) { differ++; cells[cell]++; }
    }
  }
  return { sameSize: true, differ: differ / (a.width * a.height), cells: cells.map((n, i) => n / counts[i]) };
}
