# bash completion for dtu-config and dtu-sim. A subcommand's options, the kind of value each
# takes and its arguments come from the program's own table (`dtu-config __complete COMMAND`),
# the parameter names of NAME=VALUE from `dtu-config set --list-names`, the options of the window
# and of dtu-sim from their --help, so they never fall behind the programs.

_dtu_config_options() {
  "$@" --help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

_dtu_config_ports() {
  local port
  for port in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/pts/[0-9]*; do
    [[ -e $port ]] && printf '%s\n' "$port"
  done
}

# The word being completed and the one before it as the command will get them (_typed and
# _typed_before): the line up to the cursor split at blanks outside quotes, quotes and
# backslashes taken away ("Server\'s\ I" is "Server's I"). COMP_WORDS would split a name at its
# blanks and quotes.
_dtu_config_typed_words() {
  local line=${COMP_LINE:0:COMP_POINT} word="" quote="" c i
  _typed_before=""
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=""; else word+=$c; fi
    elif [[ $c == '\' ]]; then
      ((i++))
      word+=${line:i:1}
    elif [[ $quote == '"' ]]; then
      if [[ $c == '"' ]]; then quote=""; else word+=$c; fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == ' ' || $c == $'\t' ]]; then
      [[ -n $word ]] && _typed_before=$word
      word=""
    else
      word+=$c
    fi
  done
  _typed=$word
}

# NAME= of a NAME=VALUE: the names `set` takes that start with what was typed (in any letter
# case when none does in its own), each with its "="; readline quotes their blanks and quotes.
# Nothing once the "=" is typed: values are the user's.
_dtu_config_names() {
  local program=$1 typed=$2 name
  COMPREPLY=()
  [[ $typed == *=* ]] && return
  local -a names=() folded=()
  while IFS= read -r name; do
    if [[ $name == "$typed"* ]]; then
      names+=("$name=")
    elif [[ ${name,,} == "${typed,,}"* ]]; then
      folded+=("$name=")
    fi
  done < <("$program" set --list-names 2>/dev/null)
  ((${#names[@]} == 0)) && names=("${folded[@]}")
  COMPREPLY=("${names[@]}")
  compopt -o nospace 2>/dev/null
}

# Completes a value of KIND ("port", "file", "model 3dio 5dio ...": the kind and the values it
# takes when they are few), as the subcommand's table says.
_dtu_config_value() {
  local program=$1 kind=$2 values=$3 cur=$4
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "${values// /$'\n'}" -- "$cur"))
    return
  fi
  case $kind in
    port) COMPREPLY=($(compgen -W "$(_dtu_config_ports)" -- "$cur")) ;;
    folder) COMPREPLY=($(compgen -d -- "$cur")) ;;
    assignment) _dtu_config_names "$program" "$_typed" ;;
    side)
      # A file, or port:PATH.
      if [[ $cur == port:* ]]; then
        COMPREPLY=($(compgen -P port: -W "$(_dtu_config_ports)" -- "${cur#port:}"))
      else
        COMPREPLY=($(compgen -f -- "$cur") $(compgen -W port: -- "$cur"))
      fi
      ;;
    *) COMPREPLY=($(compgen -f -- "$cur")) ;;
  esac
}

_dtu_config() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  local sub="" i
  local IFS=$'\n'
  local _typed _typed_before
  _dtu_config_typed_words
  if [[ ${program##*/} == dtu-config ]]; then
    local -a subcommands=($("$program" __complete 2>/dev/null))
    local known
    for ((i = 1; i < COMP_CWORD; i++)); do
      for known in "${subcommands[@]}"; do
        [[ ${COMP_WORDS[i]} == "$known" ]] && sub=$known
      done
      [[ -n $sub ]] && break
    done
  fi
  if [[ -n $sub ]]; then
    # "NAME KIND [VALUES...]" per option, "@ KIND" for the arguments.
    local -a listing=($("$program" __complete "$sub" 2>/dev/null))
    local entry name kind rest
    for entry in "${listing[@]}"; do
      IFS=' ' read -r name kind rest <<<"$entry"
      # The option before the word: as typed (a quoted NAME=VALUE is one word there), or as
      # COMP_WORDS has it.
      if [[ $name == -* && $kind != - && ($name == "$_typed_before" || $name == "$prev") ]]; then
        _dtu_config_value "$program" "$kind" "$rest" "$cur"
        return
      fi
    done
    if [[ $cur == -* ]]; then
      local -a options=()
      for entry in "${listing[@]}"; do
        [[ $entry == -* ]] && options+=("${entry%% *}")
      done
      COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
      return
    fi
    for entry in "${listing[@]}"; do
      IFS=' ' read -r name kind rest <<<"$entry"
      if [[ $name == @ ]]; then
        _dtu_config_value "$program" "$kind" "" "$cur"
        return
      fi
    done
    COMPREPLY=()
    return
  fi
  # The window's options and dtu-sim's.
  case $prev in
    --port)
      COMPREPLY=($(compgen -W "$(_dtu_config_ports)" -- "$cur"))
      return
      ;;
    --screenshot | --config | --record | --link)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --lang)
      COMPREPLY=($(compgen -W $'en\nzh' -- "$cur"))
      return
      ;;
    --line)
      COMPREPLY=($(compgen -W $'8N1\n8E1\n8O1\n8N2\n7E1\n7O1' -- "$cur"))
      return
      ;;
    --baud)
      COMPREPLY=($(compgen -W $'9600\n19200\n38400\n57600\n115200' -- "$cur"))
      return
      ;;
    --model)
      # The simulated device's model (the window's --model too), from the dtu-sim beside it.
      local sim=$program
      [[ ${program##*/} == dtu-config ]] && sim=${program%dtu-config}dtu-sim
      COMPREPLY=($(compgen -W "$("$sim" --list-models 2>/dev/null | cut -d' ' -f1)" -- "$cur"))
      return
      ;;
    --new-profile)
      COMPREPLY=($(compgen -W "$("$program" __complete new 2>/dev/null | sed -n 's/^--model model //p' | tr ' ' '\n')" -- "$cur"))
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_dtu_config_options "$program")" -- "$cur"))
    return
  fi
  if [[ ${program##*/} == dtu-config ]]; then
    COMPREPLY=($(compgen -W "${subcommands[*]}" -- "$cur"))
  fi
}

complete -o filenames -F _dtu_config dtu-config dtu-sim
