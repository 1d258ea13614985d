// Runs the standard BinaryFormatter over value descriptions, for the save-file tests.
//   Probe.exe write DIR   each DIR/NAME.txt becomes DIR/NAME.bin
//   Probe.exe read DIR    each DIR/NAME.bin becomes DIR/NAME.out (same text form), or
//                         DIR/NAME.err with the formatter's message
// Text form: the class name, then one member per line, "name<TAB>kind<TAB>value":
//   i int | s text | n null text | a int[] | l List<int> (values split by blanks)
//   t List<string>: value is the entry count, then one entry per line: "s<TAB>text" or
//     "n" for a null entry
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Probe {
  static readonly Assembly records = typeof(PlayerData).Assembly;

  static int Main(string[] args) {
    if (args.Length != 2) return 2;
    foreach (string file in Directory.GetFiles(args[1], args[0] == "write" ? "*.txt" : "*.bin")) {
      string stem = Path.Combine(args[1], Path.GetFileNameWithoutExtension(file));
      if (args[0] == "write") {
        using (var f = File.Create(stem + ".bin")) new BinaryFormatter().Serialize(f, Build(file));
        continue;
      }
      try {
        object o;
        using (var f = File.OpenRead(file)) o = new BinaryFormatter().Deserialize(f);
        File.WriteAllText(stem + ".out", Describe(o), new UTF8Encoding(false));
      } catch (Exception e) {
        File.WriteAllText(stem + ".err", e.GetType().Name + ": " + e.Message);
      }
    }
    return 0;
  }

  static int[] Ints(string s) {
    var parts = s.Split(new[] {' '}, StringSplitOptions.RemoveEmptyEntries);
    return Array.ConvertAll(parts, int.Parse);
  }

  // A text read at run time is its own object, as the app's are; the empty text is the
  // runtime's one empty string.
  static string Text(string s) { return s.Length == 0 ? "" : new string(s.ToCharArray()); }

  static object Build(string file) {
    string[] lines = File.ReadAllText(file, Encoding.UTF8).Split('\n');
    Type type = records.GetType(lines[0], true);
    object o = FormatterServices.GetUninitializedObject(type);
    for (int i = 1; i < lines.Length; ++i) {
      if (lines[i].Length == 0) continue;
      string[] m = lines[i].Split(new[] {'\t'}, 3);
      FieldInfo f = type.GetField(m[0]);
      string v = m.Length > 2 ? m[2] : "";
      switch (m[1]) {
        case "i": f.SetValue(o, int.Parse(v)); break;
        case "s": f.SetValue(o, Text(v)); break;
        case "n": f.SetValue(o, null); break;
        case "a": f.SetValue(o, Ints(v)); break;
        case "l": {
          var list = new List<int>();
          foreach (int x in Ints(v)) list.Add(x);
          f.SetValue(o, list);
          break;
        }
        case "t": {
          var list = new List<string>();
          int n = int.Parse(v);
          for (int k = 0; k < n; ++k) {
            string e = lines[++i];
            list.Add(e == "n" ? null : Text(e.Substring(2)));
          }
          f.SetValue(o, list);
          break;
        }
      }
    }
    return o;
  }

  static string Describe(object o) {
    var sb = new StringBuilder(o.GetType().Name + "\n");
    foreach (FieldInfo f in o.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
      object v = f.GetValue(o);
      Type t = f.FieldType;
      if (t == typeof(int)) sb.Append(f.Name + "\ti\t" + v + "\n");
      else if (t == typeof(string)) sb.Append(v == null ? f.Name + "\tn\n" : f.Name + "\ts\t" + v + "\n");
      else if (t == typeof(int[])) sb.Append(f.Name + "\ta\t" + string.Join(" ", (int[]) v) + "\n");
      else if (t == typeof(List<int>)) sb.Append(f.Name + "\tl\t" + string.Join(" ", (List<int>) v) + "\n");
      else if (t == typeof(List<string>)) {
        var list = (List<string>) v;
        sb.Append(f.Name + "\tt\t" + list.Count + "\n");
        foreach (string s in list) sb.Append(s == null ? "n\n" : "s\t" + s + "\n");
      }
    }
    return sb.ToString();
  }
}
