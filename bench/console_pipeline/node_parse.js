// Node doing the pipeline's parses on the benchmark's lines, the same rounds as the native
// run: JSON.parse of the envelope, of its payload text, and of the sent message's own JSON
// text where there is one.
const fs = require('fs');
const dir = process.argv[2];
const big = fs.readFileSync(dir + '/big.txt', 'utf8').split('\n').filter(Boolean)[0];
const small = fs.readFileSync(dir + '/small.txt', 'utf8').split('\n').filter(Boolean);
let sink = 0;
function perRound(rounds, fn) {
  for (let i = 0; i < 3; ++i) fn();
  const start = process.hrtime.bigint();
  for (let i = 0; i < rounds; ++i) fn();
  return Number(process.hrtime.bigint() - start) / 1e9 / rounds;
}
function parse(line) {
  const envelope = JSON.parse(line);
  const answer = JSON.parse(envelope.result);
  const message = answer.result && answer.result.jsonMessage;
  if (typeof message === 'string') sink += JSON.parse(message).ack + 1;
  else sink += Array.isArray(answer.result) ? answer.result.length : 1;
}
const bigSeconds = perRound(100, () => parse(big));
const smallSeconds = perRound(5, () => small.forEach(parse));
const mb = 1024 * 1024;
console.log(`node big line: ${(Buffer.byteLength(big) / mb / bigSeconds).toFixed(1)} MB/s`);
console.log(`node small answers: ${(small.length / smallSeconds).toFixed(0)} lines/s`);
console.log(`node_big ${bigSeconds.toFixed(9)}`);
console.log(`node_small ${smallSeconds.toFixed(9)}`);
if (sink === 0) process.exit(1);
