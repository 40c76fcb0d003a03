// Times JSON.parse on the benchmark's lines, the same rounds as the native run.
const fs = require('fs');
const dir = process.argv[2];
const big = fs.readFileSync(dir + '/big.txt', 'utf8').split('\n').filter(Boolean)[0];
const small = fs.readFileSync(dir + '/small.txt', 'utf8').split('\n').filter(Boolean);
let sink = 0;
function timeIt(rounds, fn) {
  for (let i = 0; i < 3; ++i) fn();
  const start = process.hrtime.bigint();
  for (let i = 0; i < rounds; ++i) fn();
  return Number(process.hrtime.bigint() - start) / 1e9 / rounds;
}
const bare = (line) => { sink += JSON.parse(line).name.length; };
const nested = (line) => { const e = JSON.parse(line); sink += JSON.stringify(JSON.parse(e.result)).length > 0; };
const bigBytes = Buffer.byteLength(big) ;
const smallBytes = small.reduce((n, l) => n + Buffer.byteLength(l) + 1, 0);
const bigBare = timeIt(100, () => bare(big));
const smallBare = timeIt(5, () => small.forEach(bare));
const bigNested = timeIt(30, () => { const e = JSON.parse(big); sink += JSON.parse(e.result).result.length; });
const mb = 1024 * 1024;
console.log(`node big line: ${(bigBytes / mb / bigBare).toFixed(1)} MB/s (envelope and payload: ${(bigBytes / mb / bigNested).toFixed(1)} MB/s)`);
console.log(`node small answers: ${(smallBytes / mb / smallBare).toFixed(1)} MB/s, ${(small.length / smallBare).toFixed(0)} lines/s`);
console.log(`node_mbps ${((bigBytes * 100 + smallBytes * 5) / mb / (bigBare * 100 + smallBare * 5)).toFixed(3)}`);
if (sink < 0) console.log(sink);
